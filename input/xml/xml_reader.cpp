#include "input/xml/xml_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <string>

#include "input/xml/declaration_end.h"

namespace korvane {
namespace {

// A tag gathered over one or more lines before it is parsed.
constexpr std::size_t maxGatheredText = 2499;
// One line read by the node parser.
constexpr std::size_t maxParserLine = 4798;
// An element name, attribute name, attribute value or text from one line.
constexpr std::size_t maxItemLength = 499;
// Levels of nested nodes below the root; deeper input stops the read
// before the recursion could exhaust the stack.
constexpr int maxNesting = 1000;
// A CDATA section or a document type declaration, which may run over many
// lines; a longer one stops the read rather than holding a file's worth.
constexpr std::size_t maxSectionLength = std::size_t{1} << 20;
static_assert(maxSectionLength == 1048576, "the stop's message names the limit");

// Thrown inside the reader when reading must stop, saying why; never leaves
// this file.
struct StopReading {
    const char* reason;
};

// A place in textBuffer, or none.
using Position = std::optional<std::size_t>;

constexpr std::size_t npos = std::string::npos;

bool isWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The line-oriented reader: every file is read line by line into textBuffer,
// where tags are gathered and parsed. Nodes go into the tree as soon as
// they are recognised, so a stop keeps what came before it.
class XmlReader {
public:
    explicit XmlReader(std::istream& in) : in_(*in.rdbuf()) {}

    // Lines read so far: the line being read when the reading stopped.
    std::size_t linesRead() const noexcept { return linesRead_; }

    void readInto(XmlNode& root)
    {
        Position position;
        while (Position tag = nextTag(position))
            position = parseNode(root, *tag, 0);
    }

private:
    // Reads one line into `line`, replacing its contents, with CR LF read as
    // a line feed; the line feed stays at the end. Returns false at the end
    // of the input. A line longer than `limit` stops the read.
    bool readLine(std::string& line, std::size_t limit)
    {
        line.clear();
        ++linesRead_;
        for (;;) {
            int c = in_.sbumpc();
            if (c == std::char_traits<char>::eof()) {
                if (line.empty())
                    --linesRead_;  // the end of the input is no line
                return !line.empty();
            }
            if (c == '\r' && in_.sgetc() == '\n')
                c = in_.sbumpc();
            if (line.size() == limit)
                throw StopReading{"a line, or a tag over several lines, is longer than the reader takes"};
            line.push_back(static_cast<char>(c));
            if (c == '\n')
                return true;
        }
    }

    // Replaces textBuffer with the next line, for the node parser.
    bool readParserLine()
    {
        rewrittenFrom_ = npos;
        return readLine(textBuffer, maxParserLine);
    }

    // Appends the next line to textBuffer, for gathering a tag.
    bool gatherLine()
    {
        rewrittenFrom_ = npos;
        if (!readLine(lineBuffer, maxGatheredText - textBuffer.size()))
            return false;
        textBuffer += lineBuffer;
        return true;
    }

    bool startsWith(std::size_t p, std::string_view text) const
    {
        return p <= textBuffer.size() && std::string_view(textBuffer).substr(p).starts_with(text);
    }

    std::size_t skipWhite(std::size_t p) const
    {
        while (p < textBuffer.size() && isWhite(textBuffer[p]))
            ++p;
        return p;
    }

    // The character before p, where the character before the start of
    // textBuffer counts as none.
    char before(std::size_t p) const { return p > 0 && p <= textBuffer.size() ? textBuffer[p - 1] : '\0'; }

    // A name, value or text of one node, within its length limit.
    std::string_view item(std::size_t from, std::size_t length) const
    {
        if (length > maxItemLength)
            throw StopReading{"a name, value or text is longer than 499 characters"};
        return std::string_view(textBuffer).substr(from, length);
    }

    // Turns tabs and line feeds from p on into spaces and single quotes into
    // double quotes. The rewrite is idempotent, so text already rewritten
    // since textBuffer last changed is not gone over again. The text as it
    // was read stays at hand for the markup kept byte for byte.
    void rewrite(std::size_t p)
    {
        if (rewrittenFrom_ == npos)
            asRead_ = textBuffer;
        std::size_t end = std::min(rewrittenFrom_, textBuffer.size());
        for (std::size_t i = p; i < end; ++i) {
            char& c = textBuffer[i];
            if (c == '\t' || c == '\n')
                c = ' ';
            else if (c == '\'')
                c = '"';
        }
        rewrittenFrom_ = std::min(rewrittenFrom_, p);
    }

    // textBuffer as it was read, before any rewrite; the same places hold
    // the same characters but for the rewritten ones.
    std::string_view asRead() const
    {
        return rewrittenFrom_ == npos ? std::string_view(textBuffer) : std::string_view(asRead_);
    }

    bool startsCdata(std::size_t p) const { return startsWith(p, "<![CDATA["); }

    // Appends to `value` the markup from `from` (just after its "<!") up to
    // the ">" that `end` finds, as it was read, reading on over as many
    // lines as it takes. Returns the place after that ">". Markup without
    // its end, or longer than a section may be, stops the read.
    std::size_t takeMarkup(std::string& value, std::size_t from, DeclarationKind kind)
    {
        DeclarationEnd end(kind);
        std::size_t taken = 0;
        for (;;) {
            const std::string_view piece = asRead().substr(from);
            const std::optional<std::size_t> gt = end.find(piece);
            const std::size_t length = gt ? *gt : piece.size();
            taken += length;
            if (taken > maxSectionLength)
                throw StopReading{"a CDATA section or document type declaration is longer than 1048576 characters"};
            value += piece.substr(0, length);
            if (gt)
                return from + length + 1;
            if (!readParserLine())
                throw StopReading{kind == DeclarationKind::cdataSection
                                      ? "a CDATA section has no end (\"]]>\")"
                                      : "a document type declaration has no end (\">\")"};
            from = 0;
        }
    }

    // True when textBuffer holds the end marker of the tag that its first
    // "<" opens (anywhere in textBuffer, not only after that "<").
    bool holdsTagEnd() const
    {
        std::size_t lt = textBuffer.find('<');
        std::string_view marker = ">";
        if (lt != npos && startsWith(lt, "<!--"))
            marker = "-->";
        else if (lt != npos && startsWith(lt, "<?"))
            marker = "?>";
        return textBuffer.find(marker) != npos;
    }

    // The place of the next "<" at or after the position, gathering fresh
    // lines until a whole tag is in textBuffer when there is none.
    Position nextTag(Position position)
    {
        for (;;) {
            std::size_t from = 0;
            if (position) {
                from = *position;
            } else {
                textBuffer.clear();
                do {
                    if (!gatherLine())
                        return std::nullopt;
                } while (!holdsTagEnd());
            }
            std::size_t lt = textBuffer.find('<', from);
            if (lt != npos)
                return lt;
            position.reset();
        }
    }

    // Parses one node at p and adds it below parent. Returns the place after
    // what it consumed, or none when it recognised nothing.
    Position parseNode(XmlNode& parent, std::size_t p, int level)
    {
        std::size_t lt = skipWhite(p);
        if (lt >= textBuffer.size() || textBuffer[lt] != '<')
            return std::nullopt;
        if (startsWith(lt + 1, "< "))
            return std::nullopt;
        if (level > maxNesting)
            throw StopReading{"the elements are nested more than 1000 deep"};
        if (startsWith(lt + 1, "!--"))
            return parseComment(parent, lt);
        if (startsWith(lt + 1, "!"))
            return parseDeclaration(parent, lt);
        return parseElement(parent, lt, level);
    }

    Position parseComment(XmlNode& parent, std::size_t lt)
    {
        std::size_t close = textBuffer.find("-->", lt + 1);
        if (close == npos)
            return std::nullopt;
        XmlNode* node = addChild(&parent, "!--");
        // The character after "<!--", normally a blank, is not part of the text.
        std::size_t from = lt + 5;
        if (close < from)
            throw StopReading{"a comment is too short for its text"};  // "<!---->" or "<!--->"
        node->value = std::string_view(textBuffer).substr(from, close - from);
        return close + 3;
    }

    // A declaration's value is the text between "<!" and ">" as it was read.
    // A CDATA section and a document type declaration are read to their
    // true end, over lines if need be.
    Position parseDeclaration(XmlNode& parent, std::size_t lt)
    {
        const DeclarationKind kind = declarationKind(asRead().substr(lt + 2));
        if (kind != DeclarationKind::other)
            return takeMarkup(addChild(&parent, "!")->value, lt + 2, kind);
        std::size_t gt = textBuffer.find('>', lt + 1);
        if (gt == npos)
            return std::nullopt;
        XmlNode* node = addChild(&parent, "!");
        node->value = asRead().substr(lt + 2, gt - (lt + 2));
        return gt + 1;
    }

    Position parseElement(XmlNode& parent, std::size_t lt, int level)
    {
        std::size_t tag = lt + 1;
        std::size_t end = textBuffer.find_first_of(" >", tag);
        if (end == npos)
            return std::nullopt;
        if (textBuffer[end] == '>' && textBuffer[tag] == '?' && before(end) == '?' && end - 1 > tag) {
            // A processing instruction without attributes, such as <?page?>,
            // as the writer writes it: complete, its "?>" not in the name.
            addChild(&parent, item(tag, end - 1 - tag));
            return end + 1;
        }
        std::size_t nameEnd = before(end) == '/' && end > tag ? end - 1 : end;
        if (nameEnd == tag)
            return std::nullopt;
        XmlNode& node = *addChild(&parent, item(tag, nameEnd - tag));

        std::size_t p = textBuffer[end] == '>' ? end : end + 1;
        std::optional<AttributesEnd> attributesEnd = parseAttributes(node, p);
        if (!attributesEnd)
            return std::nullopt;
        if (attributesEnd->complete)
            return attributesEnd->place;
        p = attributesEnd->place;
        if (before(p) == '/')
            return p + 1;  // an empty element such as <br/>
        return parseContent(node, p + 1, level);
    }

    // Where the attributes of a start tag end: at the ">" before the content,
    // or, for a node without content, after its "/>" or "?>".
    struct AttributesEnd {
        bool complete;
        std::size_t place;
    };

    // Reads attributes from p to the end of the start tag; none when the
    // tag cannot be completed.
    std::optional<AttributesEnd> parseAttributes(XmlNode& node, std::size_t p)
    {
        for (;;) {
            if (p < textBuffer.size() && textBuffer[p] == '>')
                return AttributesEnd{false, p};
            p = skipWhite(p);
            if (startsWith(p, "/>") || startsWith(p, "?>"))
                return AttributesEnd{true, p + 2};
            std::size_t eq = textBuffer.find('=', p);
            if (eq == npos) {
                // An attribute may continue on the next line.
                if (!readParserLine())
                    return std::nullopt;
                p = 0;
                continue;
            }
            std::string_view name = item(p, eq - p);
            std::size_t q = eq + 1;
            std::string_view value;
            if (q < textBuffer.size() && (textBuffer[q] == '"' || textBuffer[q] == '\'')) {
                std::size_t close = textBuffer.find_first_of("\"'", q + 1);
                if (close == npos)
                    return std::nullopt;
                value = item(q + 1, close - (q + 1));
                p = close + 1;
            } else {
                std::size_t space = textBuffer.find(' ', q);
                if (space == npos)
                    return std::nullopt;
                value = item(q, space - q);
                p = space;
            }
            node.addAttribute(name, value);
            p = skipWhite(p);
        }
    }

    // The content after the start tag's ">": nothing, children or text.
    Position parseContent(XmlNode& node, std::size_t p, int level)
    {
        for (;;) {
            rewrite(p);
            p = skipWhite(p);
            if (p < textBuffer.size())
                break;
            if (!readParserLine())
                return std::nullopt;
            p = 0;
        }
        if (before(p) == '>' && startsWith(p, "</")) {
            // The closing tag follows the start tag directly: an empty element.
            std::size_t gt = textBuffer.find('>', p);
            return gt == npos ? Position() : Position(gt + 1);
        }
        if (textBuffer[p] == '<' && !startsCdata(p))
            return parseChildren(node, p, level);
        return parseText(node, p);
    }

    // Reads child nodes until a line whose first text is a closing tag. The
    // closing tag's name is not compared with the node's.
    Position parseChildren(XmlNode& node, std::size_t p, int level)
    {
        for (;;) {
            Position after = parseNode(node, p, level + 1);
            bool more = false;
            if (after) {
                rewrite(*after);
                p = skipWhite(*after);
                more = p < textBuffer.size();
            }
            while (!more) {
                if (!readParserLine())
                    return std::nullopt;
                rewrite(0);
                p = 0;
                more = skipWhite(0) < textBuffer.size();  // a blank line reads on
            }
            std::size_t lt = skipWhite(p);
            if (startsWith(lt, "</")) {
                std::size_t end = lt + node.name.size() + 3;
                if (end >= textBuffer.size())
                    return textBuffer.size();
                return textBuffer[end] == '>' ? end + 1 : end;
            }
        }
    }

    // The place after the ">" of the closing tag whose "<" is at lt.
    Position afterClosingTag(std::size_t lt) const
    {
        std::size_t gt = textBuffer.find('>', lt + 2);
        if (gt == npos)
            throw StopReading{"a closing tag has no '>' on its line"};
        std::size_t after = gt + 1;
        if (after < textBuffer.size() && textBuffer[after] == '>')
            ++after;
        return after;
    }

    // The element's text from p, up to a "<" on the same line or running on
    // over the following lines until a line that holds a "<". A CDATA
    // section in the text is part of it, kept as it was read, and the text
    // goes on after it.
    Position parseText(XmlNode& node, std::size_t p)
    {
        bool laterLine = false;     // p is at the start of a line after the start tag's
        bool afterSection = false;  // a CDATA section has been taken
        for (;;) {
            const std::size_t lt = textBuffer.find('<', p);
            const bool section = lt != npos && startsCdata(lt);
            const std::size_t end = lt == npos ? textBuffer.size() : lt;
            if (laterLine) {
                // A line of the text after the first: read past when blank,
                // else taken without its leading blanks and its line end; on
                // the closing tag's line, the text before the tag is not.
                if (lt != npos && !section)
                    return afterClosingTag(lt);
                const std::size_t start = std::min(skipWhite(p), end);
                std::size_t last = end;
                if (lt == npos && last > start && textBuffer[last - 1] == '\n')
                    --last;
                node.value += item(start, last - start);
            } else if (!afterSection || skipWhite(p) < end) {
                node.value += item(p, end - p);
            }
            if (lt == npos) {
                if (!readParserLine())
                    return std::nullopt;
                p = 0;
                laterLine = true;
                continue;
            }
            if (!section)
                return afterClosingTag(lt);
            node.value += "<!";
            p = takeMarkup(node.value, lt + 2, DeclarationKind::cdataSection);
            node.value += '>';
            // What follows on the section's line reads as the start tag's
            // line does; left blank, it adds nothing.
            rewrite(p);
            laterLine = false;
            afterSection = true;
        }
    }

    std::streambuf& in_;
    std::size_t linesRead_ = 0;
    std::string textBuffer;
    std::string lineBuffer;
    // textBuffer as it was read, once a rewrite has changed it.
    std::string asRead_;
    // textBuffer is known to be rewritten from here to its end.
    std::size_t rewrittenFrom_ = npos;
};

}  // namespace

XmlReadResult readXmlFile(XmlDocument& document, std::istream& in)
{
    if (!in.rdbuf())
        return {"there is nothing to read"};
    XmlReader reader(in);
    try {
        reader.readInto(document.root());
        return {};
    } catch (const StopReading& stop) {
        return {std::string(stop.reason) + " (line " + std::to_string(reader.linesRead()) + ")"};
    } catch (const std::bad_alloc&) {
        return {"memory ran out (line " + std::to_string(reader.linesRead()) + ")"};
    }
}

XmlReadResult readXmlFile(XmlDocument& document, std::string_view path)
{
    // A path with a NUL in it would open a different, shorter path.
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return {std::strerror(ENOENT)};
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::path(path), error))
        return {std::strerror(EISDIR)};
    errno = 0;
    std::ifstream in{std::string(path), std::ios::binary};
    if (!in)
        return {errno != 0 ? std::strerror(errno) : "the file cannot be opened"};
    return readXmlFile(document, in);
}

}  // namespace korvane
