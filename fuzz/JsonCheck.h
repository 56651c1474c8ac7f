// A strict check that a text is one well-formed JSON value (RFC 8259: UTF-8, no trailing data),
// without building a document: the fuzz targets check every text their writers produce, and
// building a document per input would cost more than writing it.
#pragma once

#include <string_view>
#include <vector>

namespace quorvel::fuzz {

class JsonCheck final {
public:
    // True when `text` is exactly one JSON value, with white space around it allowed.
    bool wellFormed(std::string_view text) {
        at_ = text.data();
        end_ = text.data() + text.size();
        topKeys_.clear();
        if (!value(0)) return false;
        space();
        return at_ == end_;
    }
    // The member names of the outermost object checked last, in order (names without escapes).
    [[nodiscard]] const std::vector<std::string_view>& topKeys() const { return topKeys_; }

private:
    static constexpr int kMaxDepth = 64;

    [[nodiscard]] bool more() const { return at_ < end_; }
    [[nodiscard]] char peek() const { return more() ? *at_ : '\0'; }
    bool take(char c) {
        if (peek() != c) return false;
        ++at_;
        return true;
    }
    void space() {
        while (more() && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r')) ++at_;
    }

    bool value(int depth) {
        space();
        switch (peek()) {
            case '{':
                return depth < kMaxDepth && object(depth);
            case '[':
                return depth < kMaxDepth && array(depth);
            case '"':
                return string(nullptr);
            case 't':
                return word("true");
            case 'f':
                return word("false");
            case 'n':
                return word("null");
            default:
                return number();
        }
    }

    bool object(int depth) {
        ++at_;
        space();
        if (take('}')) return true;
        do {
            space();
            std::string_view key;
            if (!string(&key)) return false;
            if (depth == 0) topKeys_.push_back(key);
            space();
            if (!take(':') || !value(depth + 1)) return false;
            space();
        } while (take(','));
        return take('}');
    }

    bool array(int depth) {
        ++at_;
        space();
        if (take(']')) return true;
        do {
            if (!value(depth + 1)) return false;
            space();
        } while (take(','));
        return take(']');
    }

    bool word(std::string_view w) {
        if (std::string_view(at_, static_cast<size_t>(end_ - at_)).substr(0, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }

    bool digits() {
        const char* start = at_;
        while (more() && *at_ >= '0' && *at_ <= '9') ++at_;
        return at_ > start;
    }

    bool number() {
        take('-');
        if (!take('0') && !(peek() >= '1' && peek() <= '9' && digits())) return false;
        if (take('.') && !digits()) return false;
        if (take('e') || take('E')) {
            if (!take('+')) take('-');
            if (!digits()) return false;
        }
        return true;
    }

    // A string; `raw` (when given) receives the characters between the quotes.
    bool string(std::string_view* raw) {
        if (!take('"')) return false;
        const char* start = at_;
        while (more()) {
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                if (raw) *raw = std::string_view(start, static_cast<size_t>(at_ - start));
                ++at_;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                if (!escape()) return false;
            } else if (c >= 0x80) {
                if (!utf8Sequence()) return false;
            } else {
                ++at_;
            }
        }
        return false;
    }

    bool escape() {
        ++at_;
        if (!more()) return false;
        const char c = *at_++;
        if (std::string_view("\"\\/bfnrt").find(c) != std::string_view::npos) return true;
        if (c != 'u') return false;
        for (int i = 0; i < 4; ++i) {
            const char h = peek();
            if (!((h >= '0' && h <= '9') || (h >= 'a' && h <= 'f') || (h >= 'A' && h <= 'F'))) return false;
            ++at_;
        }
        return true;
    }

    // One multi-byte UTF-8 character: no overlong forms, no surrogates, nothing above U+10FFFF.
    bool utf8Sequence() {
        const auto lead = static_cast<unsigned char>(*at_);
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (end_ - at_ < length) return false;
        for (int i = 1; i < length; ++i) {
            const auto c = static_cast<unsigned char>(at_[i]);
            if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return false;
        }
        at_ += length;
        return true;
    }

    const char* at_ = nullptr;
    const char* end_ = nullptr;
    std::vector<std::string_view> topKeys_;
};

}  // namespace quorvel::fuzz
