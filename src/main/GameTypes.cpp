// Anchors the game's object library: every game component registers itself next to its class.
namespace sb {
void LinkGameTypes() {}
}  // namespace sb
