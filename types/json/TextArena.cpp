#include "types/json/TextArena.h"

#include "types/json/Cursor.h"

#include <algorithm>

namespace Corvane::Types::Json {

namespace {

// Up to 8 KiB of UTF-16: a few hundred texts of a page share one block.
constexpr qsizetype FirstBlockUnits = 256;
constexpr qsizetype BlockUnits = 4096;

} // namespace

TextArena::TextArena(qsizetype expectedBytes)
    : m_expected(expectedBytes), m_nextBlock(FirstBlockUnits), m_decoder(textDecoder())
{
}

TextArena::TextArena(const TextArena& other) : TextArena(other.m_expected) {}

TextArena& TextArena::operator=(const TextArena& other)
{
    if (this != &other) {
        release();
        m_expected = other.m_expected;
        m_nextBlock = FirstBlockUnits;
    }
    return *this;
}

TextArena::~TextArena() { release(); }

QString TextArena::text(std::string_view utf8)
{
    if (utf8.empty())
        return QStringLiteral("");
    // Room for the text and its terminator: UTF-8 never decodes to more units than bytes.
    char16_t* const start = room(qsizetype(utf8.size()) + 1);
    const qsizetype size = decodeTextInto(start, utf8, m_decoder);
    start[size] = u'\0';
    m_next = start + size + 1;
    m_expected = std::max<qsizetype>(m_expected - qsizetype(utf8.size()) - 1, 0);
    --m_unclaimed;
    return QString(QString::DataPointer(m_block, start, size));
}

char16_t* TextArena::room(qsizetype units)
{
    if (m_end - m_next >= units)
        return m_next;
    release();
    const qsizetype capacity = std::max(units, std::min(m_nextBlock, m_expected));
    m_nextBlock = std::min(m_nextBlock * 2, BlockUnits);
    const auto [block, data] = Block::allocate(capacity);
    if (!block)
        qBadAlloc();
    // One reference for each text the block can hold (each takes two units at least),
    // taken at once: a count per text costs an atomic operation each. The references
    // of texts that never come are given back with the arena's own in release().
    m_unclaimed = int(capacity / 2 + 1);
    block->ref_.storeRelaxed(1 + m_unclaimed);
    m_block = block;
    m_next = data;
    m_end = data + capacity;
    return m_next;
}

// The arena's own reference and those of texts that never came; the texts hold theirs.
void TextArena::release()
{
    if (m_block) {
        const int returned = 1 + m_unclaimed;
        if (m_block->ref_.fetchAndSubOrdered(returned) == returned)
            Block::deallocate(m_block);
    }
    m_block = nullptr;
    m_next = m_end = nullptr;
}

} // namespace Corvane::Types::Json
