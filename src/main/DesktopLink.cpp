// Anchors the desktop backend's object library.
namespace sb {
void LinkDesktopBackend() {}
}  // namespace sb
