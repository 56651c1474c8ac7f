// The string pool of the SNMP section: distinct texts in the order of their first use, each
// stored as one byte per character (low 8 bits of the UTF-16 code unit) and a zero byte.
// A hash index beside the ordered list finds a text already pooled in constant time.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

namespace quorvel::image {

class StringPool final {
public:
    void clear();
    // Room for `texts` texts without growing the index.
    void reserve(int texts) { index_.reserve(texts); }
    // The index of `text`, added at the end when it is not pooled yet (exact, case-sensitive).
    int add(const QString& text);
    // The index of `text`, or -1 when it is not pooled.
    [[nodiscard]] int find(const QString& text) const;

    [[nodiscard]] int count() const { return static_cast<int>(texts_.size()); }
    [[nodiscard]] const QString& text(int index) const { return texts_[static_cast<size_t>(index)]; }
    // Byte offset of a text inside the pool bytes.
    [[nodiscard]] std::uint32_t offset(int index) const { return offsets_[static_cast<size_t>(index)]; }
    // Every text's bytes and zero byte, one after another: the pool as it goes into the image.
    [[nodiscard]] const QByteArray& bytes() const { return bytes_; }

private:
    std::vector<QString> texts_;
    std::vector<std::uint32_t> offsets_;
    QHash<QString, int> index_;
    QByteArray bytes_;
};

}  // namespace quorvel::image
