#pragma once

#include <QString>
#include <QStringView>

namespace kx::runtime {

// A growable text buffer for texts built from many small pieces (the JSON
// reader's strings, the script evaluator's output). It keeps a buffer longer
// than its text and grows it in whole chunks, never by doubling, so memory
// use stays predictable. A new instance allocates nothing until the first
// piece arrives: the JSON reader makes one per string it reads.
//
// Positions taken by Insert and Remove count from 0; Find answers from 1
// (0 when not found). Insert and Remove fail with error 9 (subscript out of
// range) and leave the text as it was.
class cStringBuilder {
  public:
    static constexpr qsizetype kDefaultChunkSize = 8192;

    cStringBuilder() = default;

    // The number of characters of the text.
    qsizetype Length() const { return length_; }
    // The buffer's size in characters.
    qsizetype Capacity() const { return buffer_.size(); }
    // The growth step in characters.
    qsizetype ChunkSize() const { return chunkSize_; }
    // A step of 0 or less could never grow the buffer; it fails with error 5
    // (invalid procedure call) and the step stays as it was.
    void setChunkSize(qsizetype iChunkSize);

    QString toString() const;
    // Replaces the whole text; an empty value also releases the buffer.
    void setTheString(QStringView sThis);
    // Empties the text and releases the buffer; the chunk size stays.
    void Clear();

    void Append(QStringView sThis);
    void Append(QChar c) { Append(QStringView(&c, 1)); }
    void AppendByVal(QString sThis) { Append(QStringView(sThis)); }
    // Appends the text and CR LF.
    void AppendNL(QStringView sThis);

    // Inserts before the character at iIndex; iIndex == Length() appends.
    void Insert(qsizetype iIndex, QStringView sThis);
    void InsertByVal(qsizetype iIndex, QString sThis) { Insert(iIndex, QStringView(sThis)); }
    // Removes lLen characters from iIndex; the buffer keeps its size.
    void Remove(qsizetype iIndex, qsizetype lLen);

    // The position (from 1) of sToFind in the text, searching from
    // lStartIndex (from 1; 0 or less means the first character); compare 0
    // matches character codes exactly, 1 ignores letter case. A match must lie
    // wholly within the text, never in the unused tail of the buffer. 0 when
    // not found.
    qsizetype Find(const QString& sToFind, qsizetype lStartIndex = 0, int compare = 0) const;

    // Gives back spare room in whole chunks, leaving at most one chunk spare.
    void HeapMinimize();

  private:
    // Raises the capacity by whole chunks until it holds needed characters.
    void growTo(qsizetype needed);

    QString buffer_;  // its size is the capacity; past length_ nothing is visible
    qsizetype length_ = 0;
    qsizetype chunkSize_ = kDefaultChunkSize;
};

}  // namespace kx::runtime
