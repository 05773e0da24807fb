#pragma once
// Writes the array sections of a show file (counted and fixed) for both file formats the
// program writes. UI thread.
#include "platform/binary/binary_writer.h"
#include "show/show_record_writer.h"

#include <QString>
#include <iterator>
#include <vector>

namespace kvx::showfile {

// A counted section: the 16-bit upper bound, then every element from 0.
template<typename T>
void writeCounted(BinaryWriter &w, const std::vector<T> &items, const char *name)
{
    w.setContext(QString::fromLatin1(name));
    w.writeUpperBound(qsizetype(items.size()) - 1);
    for (const T &item : items)
        writeRecord(w, item);
}

// The same with the long upper bound (type code 3).
template<typename T>
void writeLongCounted(BinaryWriter &w, const std::vector<T> &items, const char *name)
{
    w.setContext(QString::fromLatin1(name));
    w.writeLongUpperBound(qsizetype(items.size()) - 1);
    for (const T &item : items)
        writeRecord(w, item);
}

// A section whose element count the format fixes; a table of another size cannot be
// written without breaking every reader.
template<typename Container>
bool writeFixed(BinaryWriter &w, const Container &items, std::size_t count, const char *name)
{
    w.setContext(QString::fromLatin1(name));
    if (std::size(items) != count)
        return false;
    for (const auto &item : items)
        writeRecord(w, item);
    return true;
}

} // namespace kvx::showfile
