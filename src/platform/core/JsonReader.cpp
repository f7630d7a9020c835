#include "platform/core/JsonReader.h"

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace sb {

namespace {

// Builds the value from the parser's events. The library's own builder looks every key up
// linearly in the ordered object (quadratic in the number of keys) and knows no depth limit.
class BoundedJsonBuilder {
public:
    explicit BoundedJsonBuilder(Json& root) : root_(root) {}

    bool null() { return Put(Json(nullptr)) != nullptr; }
    bool boolean(bool v) { return Put(Json(v)) != nullptr; }
    bool number_integer(Json::number_integer_t v) { return Put(Json(v)) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(Json(v)) != nullptr; }
    bool number_float(Json::number_float_t v, const Json::string_t&) {
        return Put(Json(v)) != nullptr;
    }
    bool string(Json::string_t& v) { return Put(Json(std::move(v))) != nullptr; }
    bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))) != nullptr; }

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(Json::string_t& k) {
        Frame& f = frames_.back();
        f.key = k;
        // The ordered object is a vector of pairs underneath: indexed and appended as one.
        auto& object =
            static_cast<Json::object_t::Container&>(*f.value->get_ptr<Json::object_t*>());
        // Small objects (nearly all of them) are searched in place; a large one gets an index.
        constexpr std::size_t kIndexFrom = 16;
        if (object.size() >= kIndexFrom && !f.index) {
            f.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
            for (std::size_t i = 0; i < object.size(); ++i)
                f.index->emplace(object[i].first, i);
        }
        if (f.index) {
            if (auto it = f.index->find(k); it != f.index->end()) {
                slot_ = &object[it->second].second;
                return true;
            }
            f.index->emplace(k, object.size());
        } else {
            for (auto& [name, value] : object) {
                if (name == k) {
                    slot_ = &value;
                    return true;
                }
            }
        }
        object.emplace_back(std::move(k), nullptr);
        slot_ = &object.back().second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        return Refuse(e.what());
    }

    const std::string& error() const { return error_; }

private:
    struct Frame {
        Json* value;
        std::string key;  // objects: the key being read
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
    };

    // Places a finished value where the parser stands; null when there is no place (never for
    // well-formed events).
    Json* Put(Json&& v) {
        if (frames_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& container = *frames_.back().value;
        if (container.is_array()) {
            auto& array = *container.get_ptr<Json::array_t*>();
            array.push_back(std::move(v));
            return &array.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }

    bool Open(Json&& empty) {
        if (static_cast<int>(frames_.size()) >= kMaxJsonDepth) {
            return Refuse(fmt::format("nested deeper than {} levels", kMaxJsonDepth));
        }
        Json* placed = Put(std::move(empty));
        frames_.push_back({placed, {}, nullptr});
        return true;
    }

    bool Close() {
        frames_.pop_back();
        return true;
    }

    bool Refuse(const std::string& why) {
        error_ = Pointer() + ": " + why;
        return false;
    }

    // The JSON pointer of the value being read ("" at the top level).
    std::string Pointer() const {
        std::string out;
        for (const Frame& f : frames_) {
            out += '/';
            if (f.value->is_array()) {
                std::size_t n = f.value->size();
                // An open child is the array's last element; otherwise the next one is read.
                out += std::to_string(&f == &frames_.back() || n == 0 ? n : n - 1);
                continue;
            }
            for (char c : f.key) {
                if (c == '~') {
                    out += "~0";
                } else if (c == '/') {
                    out += "~1";
                } else {
                    out += c;
                }
            }
        }
        return out.empty() ? "/" : out;
    }

    Json& root_;
    std::vector<Frame> frames_;
    Json* slot_ = nullptr;
    std::string error_;
};

}  // namespace

std::string ParseJson(std::string_view text, Json& out, bool allowComments) {
    Json value;
    BoundedJsonBuilder builder(value);
    const bool ok = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json,
                                    /*strict=*/true, allowComments);
    if (!ok) return builder.error().empty() ? std::string("unreadable JSON") : builder.error();
    out = std::move(value);
    return {};
}

}  // namespace sb
