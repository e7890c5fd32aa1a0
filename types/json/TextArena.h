#pragma once

#include <QString>
#include <QStringDecoder>

#include <string_view>

namespace Corvane::Types::Json {

// The texts that one read stores into records. A page holds tens of thousands of short
// texts, and one allocation each costs more than decoding them, so they are decoded
// side by side into shared blocks of UTF-16: each QString is a slice of a block that
// holds a reference to it, ends in its own terminator and detaches on any change, as
// a shared QString does. A block lives while any text of it does; blocks are small, so
// a text kept long keeps little else alive.
//
// (QString's data pointer is Qt's own shared array: a header with the reference count
// and a pointer and size into its data, which is what a slice needs.)
class TextArena {
public:
    // expectedBytes: at most the UTF-8 size of the texts to come, one more for each;
    // it sizes the blocks of a small document to the document.
    explicit TextArena(qsizetype expectedBytes);
    ~TextArena();
    // A copy starts blocks of its own: two arenas never fill one block.
    TextArena(const TextArena& other);
    TextArena& operator=(const TextArena& other);

    // The same text as decodeText() gives, in a block of this arena.
    QString text(std::string_view utf8);

private:
    using Block = QTypedArrayData<char16_t>;

    // Room for at least `units` code units in the current block, or a new one.
    char16_t* room(qsizetype units);
    void release();

    Block* m_block = nullptr;
    // References to the block taken for texts that have not come yet.
    int m_unclaimed = 0;
    char16_t* m_next = nullptr;
    char16_t* m_end = nullptr;
    // What expectedBytes leaves for the texts still to come.
    qsizetype m_expected;
    // Blocks grow from small to full size: a read of a few texts takes little.
    qsizetype m_nextBlock;
    QStringDecoder m_decoder;
};

} // namespace Corvane::Types::Json
