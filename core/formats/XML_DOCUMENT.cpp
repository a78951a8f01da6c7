/*
 * Turns a stream's text into a tree of elements in one forward pass. Parse resets the document and
 * hands the content to a Parser, whose Run loop steps over blanks and skipped markup, then cuts
 * out a tag or a run of text. An opening tag adds an element under the innermost one in m_open and
 * pushes it unless it closes itself; a closing tag pops it, and text goes to the innermost open
 * element. The pass succeeds as soon as the root closes, so what follows the root is not looked
 * at.
 */
#include "core/formats/XML_DOCUMENT.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/io/SStream.h"
#include "core/text/SStringParser.h"
#include "platform/CodePage.h"

namespace {

// Deeper documents fail: elements are destroyed recursively.
constexpr int kMaxDepth = 256;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The longest text between '&' and ';' looked at: no reference needs more,
// so that a text full of '&' is still read in one pass.
constexpr int kLongestReference = 12;

// The character of a numeric reference's digits ("233", "xE9"), or -1.
int32_t NumericCharacter(const char* digits, int length) {
    bool hex = length > 0 && digits[0] == 'x';
    int first = hex ? 1 : 0;
    if (length <= first) return -1;
    // At most 11 characters follow the '#', so the sum fits 64 bits though not 32. "xE9" gives 14
    // * 16 + 9 = 233.
    int64_t code = 0;
    for (int i = first; i < length; i++) {
        char c = digits[i];
        char lower = char(c | 0x20);
        int digit = c >= '0' && c <= '9'                  ? c - '0'
                    : hex && lower >= 'a' && lower <= 'f' ? lower - 'a' + 10
                                                          : -1;
        if (digit < 0) return -1;
        code = code * (hex ? 16 : 10) + digit;
    }
    bool valid = code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return valid ? int32_t(code) : -1;
}

// The character of the reference whose name starts at name and ends at the
// next ';' within reach, or -1; length receives the name's length.
int32_t ReferencedCharacter(const char* name, int remaining, int& length) {
    static constexpr struct {
        const char* name;
        char character;
    } kEntities[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    // The search covers the longest name plus its ';', 13 bytes, or fewer near the end of the
    // text; after an '&' in last place it covers none.
    const void* end = memchr(name, ';', size_t(std::min(remaining, kLongestReference + 1)));
    if (!end) return -1;
    length = int(static_cast<const char*>(end) - name);
    if (length > 0 && name[0] == '#') return NumericCharacter(name + 1, length - 1);
    for (const auto& entity : kEntities)
        if (strlen(entity.name) == size_t(length) && memcmp(name, entity.name, size_t(length)) == 0)
            return entity.character;
    return -1;
}

// Replaces the predefined entities and character references by what they stand
// for, in UTF-8; any other '&' stays as written.
void DecodeReferences(SString& text) {
    if (text.FindChar('&') < 0) return;
    const char* p = text.GetText();
    int length = text.GetLength();
    std::string decoded;
    for (int i = 0; i < length; i++) {
        int nameLength = 0;
        int32_t code =
            p[i] == '&' ? ReferencedCharacter(p + i + 1, length - i - 1, nameLength) : -1;
        if (code < 0) {
            decoded += p[i];
            continue;
        }
        // Utf16ToUtf8 takes UTF-16, so a character above 0xFFFF is split into two surrogates:
        // 0x1F600 less 0x10000 is 0xF600, which gives 0xD83D and 0xDE00.
        char16_t units[2] = {char16_t(code), 0};
        int count = 1;
        if (code > 0xFFFF) {
            units[0] = char16_t(0xD800 + ((code - 0x10000) >> 10));
            units[1] = char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
            count = 2;
        }
        char utf8[6];
        decoded.append(utf8, size_t(Utf16ToUtf8(units, count, utf8)));
        // With the loop's own i++ this passes the '&', the name and the ';': for "&lt;" i goes
        // from 0 to 3, then 4. Decoded characters are not read again, so "&amp;lt;" becomes
        // "&lt;".
        i += nameLength + 1;
    }
    text = SString(std::move(decoded));
}

} // namespace

// Reads one document's content token by token into the document's tree.
class XML_DOCUMENT::Parser {
public:
    Parser(XML_DOCUMENT& document, SString content)
        : m_document(document), m_content(std::move(content)) {}

    bool Run();

private:
    enum class Outcome { Continue, Succeed, Fail };

    // Moves past a comment, CDATA section or processing instruction at the
    // position; false when none starts there.
    bool SkipMarkup();
    // The position past the '>' that ends the tag at the position, or -1.
    int FindTagEnd() const;
    Outcome OnTag(SString tag);
    Outcome OnOpeningTag(const SStringParser& pieces, bool selfClosing);
    Outcome OnClosingTag(const SStringParser& pieces);
    bool OnText(SString text);

    XML_DOCUMENT& m_document;
    SString m_content;
    int m_position = 0;
    SArray<SXmlItem*> m_open; // the open elements, innermost last
    bool m_rootPending = true;
};

bool XML_DOCUMENT::Parser::Run() {
    const char* text = m_content.GetText();
    int length = m_content.GetLength();
    for (;;) {
        while (m_position < length && IsBlank(text[m_position]))
            m_position++;
        if (m_position >= length) return false; // the root is not complete
        // This must come before FindTagEnd, since a comment may hold a '>' or a lone quote that
        // would mislead the search for a tag's end.
        if (SkipMarkup()) continue;
        Outcome outcome = Outcome::Continue;
        if (text[m_position] == '<') {
            int end = FindTagEnd();
            if (end < 0) return false;
            outcome = OnTag(m_content.Mid(m_position, end - m_position));
            m_position = end;
        } else {
            int end = m_content.FindChar('<', m_position);
            if (end < 0) end = length;
            if (!OnText(m_content.Mid(m_position, end - m_position))) return false;
            m_position = end;
        }
        if (outcome != Outcome::Continue) return outcome == Outcome::Succeed;
    }
}

bool XML_DOCUMENT::Parser::SkipMarkup() {
    static constexpr struct {
        const char* start;
        const char* end;
    } kMarkup[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    for (const auto& markup : kMarkup) {
        int startLength = int(strlen(markup.start));
        if (!m_content.Mid(m_position, startLength).Equals(markup.start)) continue;
        // Searching past the opening keeps a comment's first dashes from also counting as its end.
        // An unclosed section moves the position to the end of the content, where Run fails.
        int end = m_content.Find(markup.end, m_position + startLength);
        m_position = end < 0 ? m_content.GetLength() : end + int(strlen(markup.end));
        return true;
    }
    return false;
}

int XML_DOCUMENT::Parser::FindTagEnd() const {
    const char* text = m_content.GetText();
    bool quoted = false;
    for (int i = m_position; i < m_content.GetLength(); i++) {
        // A '>' between double quotes, as in the value "x>y", belongs to the value and does not
        // end the tag.
        if (text[i] == '"') quoted = !quoted;
        if (text[i] == '>' && !quoted) return i + 1;
    }
    return -1;
}

XML_DOCUMENT::Parser::Outcome XML_DOCUMENT::Parser::OnTag(SString tag) {
    // Line breaks inside a tag separate like spaces.
    tag.ReplaceChar('\r', ' ');
    tag.ReplaceChar('\n', ' ');
    tag.RemoveBlanks("\"", /*onlyRuns=*/false);
    const char* text = tag.GetText();
    int length = tag.GetLength();
    // SkipMarkup has already taken comments and instructions, so this passes over document types.
    // A tag holds at least '<' and '>', so text[1] and text[length - 2] exist.
    if (text[1] == '?' || text[1] == '!') return Outcome::Continue;
    bool closing = text[1] == '/';
    bool selfClosing = !closing && text[length - 2] == '/';
    int front = closing ? 2 : 1;
    int back = selfClosing ? 2 : 1;
    // A self-closing tag a with b="1" has 10 characters; cutting 1 in front and 2 behind leaves 7,
    // which split into a, b and the quoted 1.
    SStringParser pieces(tag.Mid(front, length - front - back));
    if (pieces.Split(" =", SStringParser::Quotes) <= 0) return Outcome::Fail;
    return closing ? OnClosingTag(pieces) : OnOpeningTag(pieces, selfClosing);
}

XML_DOCUMENT::Parser::Outcome XML_DOCUMENT::Parser::OnOpeningTag(const SStringParser& pieces,
                                                                     bool selfClosing) {
    SXmlItem* element = nullptr;
    if (m_rootPending) {
        element = &m_document.root;
        element->SetName(pieces.GetToken(0).GetText());
        m_rootPending = false;
    } else if (m_open.GetCount() > 0 && m_open.GetCount() < kMaxDepth) {
        element = m_open[m_open.GetCount() - 1]->AddChild(pieces.GetToken(0).GetText());
    }
    // Null means that AddChild refused the name or that 256 elements are already open; one level
    // more fails even when self-closing.
    if (!element) return Outcome::Fail;
    if (!selfClosing) m_open.Add(element);
    // The tag's name plus pairs of attribute name and value make an odd count; an attribute
    // without a value makes it even.
    if (pieces.GetCount() % 2 == 0) return Outcome::Fail;
    for (int i = 1; i < pieces.GetCount(); i += 2) {
        SString value = pieces.GetToken(i + 1);
        if (!value.UnquoteWith('"')) return Outcome::Fail;
        // Decoding waits until the value is cut out and unquoted, so the quote that "&quot;"
        // stands for cannot end the value.
        DecodeReferences(value);
        if (element->AddAttribute(pieces.GetToken(i).GetText(), value.GetText()) < 0)
            return Outcome::Fail;
    }
    return selfClosing && !element->GetParent() ? Outcome::Succeed : Outcome::Continue;
}

XML_DOCUMENT::Parser::Outcome XML_DOCUMENT::Parser::OnClosingTag(const SStringParser& pieces) {
    int depth = m_open.GetCount();
    if (pieces.GetCount() != 1 || depth == 0 ||
        !m_open[depth - 1]->GetName().Equals(pieces.GetToken(0).GetText()))
        return Outcome::Fail;
    m_open.RemoveAt(depth - 1);
    return depth == 1 ? Outcome::Succeed : Outcome::Continue;
}

bool XML_DOCUMENT::Parser::OnText(SString text) {
    if (m_open.GetCount() == 0) return false;
    // Replacing before decoding keeps the '<' and '>' that "&lt;" and "&gt;" stand for.
    text.ReplaceChar('<', ' ');
    text.ReplaceChar('>', ' ');
    DecodeReferences(text);
    m_open[m_open.GetCount() - 1]->SetText(std::move(text));
    return true;
}

void XML_DOCUMENT::Reset(const char* rootName) {
    version = "1.0";
    encoding = "UTF-8";
    root.Clear();
    SString name(rootName);
    root.SetName(name.IsIdentifier() ? name.GetText() : "xml");
}

bool XML_DOCUMENT::Parse(SStream* stream) {
    if (!stream) return false;
    // Without the reset, children of an earlier parse would stay, and a root attribute present in
    // both documents would fail as taken.
    Reset("");
    return Parser(*this, stream->ReadString(-1)).Run();
}
