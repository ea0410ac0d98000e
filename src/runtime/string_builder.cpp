#include "runtime/string_builder.h"

#include "platform/error.h"

namespace kx::runtime {

namespace {

[[noreturn]] void subscriptOutOfRange() {
    throw platform::Error(9, platform::englishTexts()
                                 ? QStringLiteral("Subscript out of range")
                                 : QStringLiteral("Indeksi on alueen ulkopuolella"));
}

}  // namespace

void cStringBuilder::setChunkSize(qsizetype iChunkSize) {
    if (iChunkSize <= 0)
        throw platform::Error(platform::errc::InvalidProcedureCall,
                              platform::englishTexts()
                                  ? QStringLiteral("Invalid procedure call or argument")
                                  : QStringLiteral("Virheellinen proseduurikutsu tai argumentti"));
    chunkSize_ = iChunkSize;
}

QString cStringBuilder::toString() const {
    if (length_ == 0) return QString();
    return buffer_.left(length_);
}

void cStringBuilder::growTo(qsizetype needed) {
    const qsizetype capacity = buffer_.size();
    if (needed <= capacity) return;
    const qsizetype chunks = (needed - capacity + chunkSize_ - 1) / chunkSize_;
    buffer_.resize(capacity + chunks * chunkSize_, u' ');
}

void cStringBuilder::setTheString(QStringView sThis) {
    if (sThis.isEmpty()) {
        Clear();
        return;
    }
    growTo(sThis.size());
    std::copy(sThis.begin(), sThis.end(), buffer_.begin());
    length_ = sThis.size();
}

void cStringBuilder::Clear() {
    buffer_ = QString();
    length_ = 0;
}

void cStringBuilder::Append(QStringView sThis) {
    if (sThis.isEmpty()) return;
    growTo(length_ + sThis.size());
    std::copy(sThis.begin(), sThis.end(), buffer_.begin() + length_);
    length_ += sThis.size();
}

void cStringBuilder::AppendNL(QStringView sThis) {
    Append(sThis);
    Append(u"\r\n");
}

void cStringBuilder::Insert(qsizetype iIndex, QStringView sThis) {
    if (iIndex < 0 || iIndex > length_) subscriptOutOfRange();
    if (sThis.isEmpty()) return;
    // The piece may be a view into this very buffer; keep a copy before the
    // buffer moves under it.
    const QString piece = sThis.toString();
    growTo(length_ + piece.size());
    auto begin = buffer_.begin();
    std::copy_backward(begin + iIndex, begin + length_, begin + length_ + piece.size());
    std::copy(piece.begin(), piece.end(), begin + iIndex);
    length_ += piece.size();
}

void cStringBuilder::Remove(qsizetype iIndex, qsizetype lLen) {
    if (iIndex < 0 || lLen < 0 || iIndex > length_ || iIndex + lLen > length_)
        subscriptOutOfRange();
    if (lLen == 0) return;
    auto begin = buffer_.begin();
    std::copy(begin + iIndex + lLen, begin + length_, begin + iIndex);
    length_ -= lLen;
}

qsizetype cStringBuilder::Find(const QString& sToFind, qsizetype lStartIndex, int compare) const {
    if (length_ == 0) return 0;
    const qsizetype from = lStartIndex <= 0 ? 0 : lStartIndex - 1;
    if (from >= length_) return 0;
    const QStringView text(buffer_.constData(), length_);
    const qsizetype at =
        text.indexOf(sToFind, from, compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return at < 0 ? 0 : at + 1;
}

void cStringBuilder::HeapMinimize() {
    qsizetype capacity = buffer_.size();
    if (capacity - length_ <= chunkSize_) return;
    while (capacity - length_ > chunkSize_) capacity -= chunkSize_;
    buffer_.truncate(capacity);
    buffer_.squeeze();
}

}  // namespace kx::runtime
