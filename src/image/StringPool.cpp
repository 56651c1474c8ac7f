#include "image/StringPool.h"

namespace quorvel::image {

void StringPool::clear() {
    texts_.clear();
    offsets_.clear();
    index_.clear();
    bytes_.clear();
}

int StringPool::add(const QString& text) {
    if (const auto it = index_.constFind(text); it != index_.cend()) return it.value();
    // A copy of its own, so that a caller's reused buffer is never shared with the pool.
    const QString stored(text.constData(), text.size());
    const int index = count();
    index_.insert(stored, index);
    texts_.push_back(stored);
    offsets_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    const qsizetype start = bytes_.size();
    bytes_.resize(start + text.size() + 1);
    char* out = bytes_.data() + start;
    for (const QChar ch : text) *out++ = static_cast<char>(ch.unicode() & 0xFF);
    *out = '\0';
    return index;
}

int StringPool::find(const QString& text) const { return index_.value(text, -1); }

}  // namespace quorvel::image
