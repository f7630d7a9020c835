#pragma once
// What field codecs need while content is read into components: where they are (for error
// messages), how to find objects of the file being loaded, and deferred work that runs once every
// object of the file exists (references may point forward).
#include <functional>
#include <string>
#include <string_view>

namespace sb {

class Content;
class GameObject;

class LoadContext {
public:
    virtual ~LoadContext() = default;
    // An object of the file being loaded by its path ("/Root/Child"), or null.
    virtual GameObject* FindObject(std::string_view path) = 0;
    // A prefab by resource name ("prefab:NAME" references), or null.
    virtual GameObject* FindPrefab(std::string_view name) = 0;
    virtual void Defer(std::function<void()> work) = 0;
    virtual Content& content() = 0;

    // "file: /Object/Path: Type.field" — prefix of every error raised here.
    const std::string& where() const { return where_; }
    void setWhere(std::string w) { where_ = std::move(w); }
    [[noreturn]] void Fail(std::string_view message) const;

private:
    std::string where_;
};

}  // namespace sb
