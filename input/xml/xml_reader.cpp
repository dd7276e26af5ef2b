#include "input/xml/xml_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "core/limits.h"
#include "core/quoted_name.h"
#include "core/text_fit.h"
#include "input/xml/declaration_end.h"
#include "input/xml/xml_attribute_list.h"
#include "input/xml/xml_line_source.h"
#include "input/xml/xml_read_stop.h"

namespace korvane {
namespace {

// An element name, attribute name, attribute value or processing
// instruction target, and the text of an element on one line (from its
// first to its last character that is not white space).
constexpr std::size_t maxItemLength = 499;
// Levels of nested nodes below the root.
constexpr int maxNesting = 1000;
// Markup that may run over many lines: a comment, a processing instruction,
// a CDATA section, a declaration (the document type with its internal
// subset), a start tag. A longer one stops the read rather than holding a
// file's worth.
constexpr std::size_t maxSectionLength = std::size_t{1} << 20;

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view white = " \t\n\v\f\r";

bool isWhite(char c) noexcept
{
    return white.find(c) != npos;
}

bool holdsInk(std::string_view text) noexcept
{
    return text.find_first_not_of(white) != npos;
}

// The characters that end an element's name, besides white space: a name
// holding one could not be written back.
constexpr std::string_view nameEnds = "<>/=\"'";

// Whether a character after "<", "</" or "<?" begins a name, so that the
// "<" begins a tag: "< a", "<=" and "<<" begin none, nor does "<#", so that
// no element is taken for a text node.
bool beginsName(char c) noexcept
{
    return !isWhite(c) && nameEnds.find(c) == npos && c != '!' && c != '?' && c != '#';
}

// Where the name at the start of the text ends.
std::size_t nameLength(std::string_view text) noexcept
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (isWhite(text[i]) || nameEnds.find(text[i]) != npos)
            return i;
    return text.size();
}

// An element's name as a message shows it: cut, and escaped when it holds
// control characters.
std::string shownTag(std::string_view name)
{
    const std::string cut = fitText(name, limits::maxNoteBytes);
    return holdsControlCharacters(cut) ? quotedName(cut) : cut;
}

// What a kind of markup is called in a message, and the text that ends it.
struct Section {
    std::string_view what;
    std::string_view end;
};

constexpr Section commentSection{"a comment", "\"-->\""};
constexpr Section instructionSection{"a processing instruction", "\"?>\""};
constexpr Section startTagSection{"a start tag", "\">\""};

Section declarationSection(DeclarationKind kind) noexcept
{
    switch (kind) {
    case DeclarationKind::cdataSection:
        return {"a CDATA section", "\"]]>\""};
    case DeclarationKind::documentType:
        return {"a document type declaration", "\">\""};
    case DeclarationKind::other:
        break;
    }
    return {"a declaration", "\">\""};
}

XmlReadStop noEnd(const Section& section, std::size_t line)
{
    return {std::string(section.what) + " has no end (" + std::string(section.end) + ")", line};
}

XmlReadStop tooLong(const Section& section, std::size_t line)
{
    return {std::string(section.what) + " is longer than " + std::to_string(maxSectionLength) + " characters", line};
}

// The characters between "<" and ">" of a tag as the writer writes it, at
// most: its name, each attribute as ' name="value"', one blank after them,
// " /" for an element without content. A tag read within the limit is
// written within it too, so that it reads back.
std::size_t writtenLength(std::size_t nameLength, const AttributeList& list) noexcept
{
    std::size_t length = nameLength + 3;
    for (const AttributeText& attribute : list.attributes)
        length += attribute.name.size() + attribute.value.size() + 4;
    return length;
}

// Where markup ends in a piece of it: the length of the text before the
// end, and of the end itself.
struct SectionEnd {
    std::size_t at;
    std::size_t length;
};

// Finds a fixed end text, such as "-->".
auto endText(std::string_view marker)
{
    return [marker](std::string_view piece) -> std::optional<SectionEnd> {
        const std::size_t at = piece.find(marker);
        return at == npos ? std::nullopt : std::optional<SectionEnd>(SectionEnd{at, marker.size()});
    };
}

// The reader: the file is read line by line and parsed character by
// character, so that markup, text and values may run over any number of
// lines. Nodes go into the tree as soon as they are recognised, so a stop
// keeps what came before it.
//
// An element's text is its value while the element has no other child;
// when a child follows text, or text a child, each run of text becomes a
// text node among the children. When the element ends, text nodes that are
// white space alone, as between the lines of an indented file, are
// dropped, unless the element holds other text: then its white space is
// part of its text.
class XmlReader {
public:
    explicit XmlReader(std::istream& in) : source_(*in.rdbuf()) {}

    void readInto(XmlNode& root)
    {
        open_.push_back({&root, 0});
        if (source_.more() && source_.rest().starts_with("\xEF\xBB\xBF"))
            source_.advance(3);  // a UTF-8 byte order mark says only how the file is encoded
        while (source_.more()) {
            if (source_.rest().front() == '<' && takeMarkup()) {
                runStart_ = npos;
                continue;
            }
            takeText();
        }
        if (open_.size() == 2)
            warn("the file ends before the closing tag of the element <" + shownTag(open_[1].node->name) + ">",
                 open_[1].line);
        else if (open_.size() > 2)
            warn("the file ends before the closing tags of " + std::to_string(open_.size() - 1) +
                     " elements, the outermost <" + shownTag(open_[1].node->name) + ">",
                 open_[1].line);
    }

    // Ends every element still open, as its closing tag would: after the
    // end of the input, or after a stop.
    void closeOpenElements() noexcept
    {
        while (open_.size() > 1) {
            finish(open_.back());
            open_.pop_back();
        }
    }

    std::vector<std::string> takeWarnings() { return std::move(warnings_); }
    std::size_t warningsLeftOut() const noexcept { return warningsLeftOut_; }
    std::size_t lineNumber() const noexcept { return source_.lineNumber(); }

private:
    struct OpenElement {
        XmlNode* node;
        std::size_t line;        // where its start tag begins
        bool textNodes = false;  // some of its text stands in text nodes
        bool inkText = false;    // some text node holds more than white space
    };

    // Reads the markup at the place, which holds a "<". Returns false, taking
    // nothing, when the "<" begins no markup.
    bool takeMarkup()
    {
        const std::string_view rest = source_.rest();
        const std::size_t line = source_.lineNumber();
        if (rest.starts_with("<!--")) {
            checkDepth();
            XmlNode& node = addNode("!--");
            source_.advance(4);
            takeSection(node.value, commentSection, line, endText("-->"));
        } else if (rest.starts_with("<!")) {
            takeDeclaration(line);
        } else if (rest.size() > 2 && rest[1] == '?' && beginsName(rest[2])) {
            takeInstruction(line);
        } else if (rest.size() > 2 && rest[1] == '/' && beginsName(rest[2])) {
            takeClosingTag(line);
        } else if (rest.size() > 1 && beginsName(rest[1])) {
            takeStartTag(line);
        } else {
            return false;
        }
        return true;
    }

    // Appends to `value` the markup from the place up to the end that
    // findEnd finds, reading on over as many lines as it takes, and places
    // the reader after that end. Markup without its end, or longer than a
    // section may be, stops the read.
    template <class FindEnd>
    void takeSection(std::string& value, const Section& section, std::size_t line, FindEnd findEnd)
    {
        std::size_t taken = 0;
        for (;;) {
            if (!source_.more())
                throw noEnd(section, line);
            const std::string_view piece = source_.rest();
            const std::optional<SectionEnd> end = findEnd(piece);
            const std::size_t length = end ? end->at : piece.size();
            taken += length;
            if (taken > maxSectionLength)
                throw tooLong(section, source_.lineNumber());
            value.append(piece.substr(0, length));
            source_.advance(end ? end->at + end->length : length);
            if (end)
                return;
        }
    }

    // A CDATA section in an element is part of its text, kept as it was
    // read; anywhere else it is a "!" node, as the other declarations are,
    // whose value is the text between "<!" and ">" as it was read.
    void takeDeclaration(std::size_t line)
    {
        const DeclarationKind kind = declarationKind(source_.rest().substr(2));
        DeclarationEnd declarationEnd(kind);
        auto findEnd = [&declarationEnd](std::string_view piece) -> std::optional<SectionEnd> {
            const std::optional<std::size_t> gt = declarationEnd.find(piece);
            return gt ? std::optional<SectionEnd>(SectionEnd{*gt, 1}) : std::nullopt;
        };
        if (kind == DeclarationKind::cdataSection && open_.size() > 1) {
            OpenElement& element = open_.back();
            std::string& text = textOf(element);
            if (element.node->firstChild)
                element.inkText = true;
            text += "<!";
            source_.advance(2);
            takeSection(text, declarationSection(kind), line, findEnd);
            text += '>';
            return;
        }
        checkDepth();
        XmlNode& node = addNode("!");
        source_.advance(2);
        takeSection(node.value, declarationSection(kind), line, findEnd);
    }

    // The XML declaration's version, encoding and standalone are its
    // attributes, when its text is a list of them; any other processing
    // instruction's text is its value, as it was read from after the white
    // space that follows its target.
    void takeInstruction(std::size_t line)
    {
        checkDepth();
        source_.advance(2);
        std::string text;
        takeSection(text, instructionSection, line, endText("?>"));
        const std::string_view whole(text);
        const std::size_t targetEnd = std::min(whole.find_first_of(white), whole.size());
        const std::string_view target = item(whole.substr(0, targetEnd), line);
        XmlNode& node = addNode("?" + std::string(target));
        const std::string_view body = whole.substr(std::min(whole.find_first_not_of(white, targetEnd), whole.size()));
        if (body.empty())
            return;
        if (target == "xml") {
            const AttributeList list = splitAttributes(body, UnquotedValues::refused);
            const bool fits = std::all_of(list.attributes.begin(), list.attributes.end(), [](const AttributeText& a) {
                return a.name.size() <= maxItemLength && a.value.size() <= maxItemLength;
            });
            if (!list.problem && fits && writtenLength(targetEnd, list) <= maxSectionLength) {
                for (const AttributeText& attribute : list.attributes)
                    node.addAttribute(attribute.name, attribute.value);
                return;
            }
        }
        node.value = body;
    }

    void takeStartTag(std::size_t line)
    {
        checkDepth();
        source_.advance(1);
        std::string tag = takeTagText(line);
        const bool empty = !tag.empty() && tag.back() == '/';
        if (empty)
            tag.pop_back();
        const std::string_view whole(tag);
        const std::size_t nameEnd = nameLength(whole);
        XmlNode& node = addNode(item(whole.substr(0, nameEnd), line));
        const AttributeList list = splitAttributes(whole.substr(nameEnd), UnquotedValues::taken);
        if (list.problem)
            throw XmlReadStop{list.problem, line};
        if (writtenLength(nameEnd, list) > maxSectionLength)
            throw tooLong(startTagSection, source_.lineNumber());
        for (const AttributeText& attribute : list.attributes)
            node.addAttribute(item(attribute.name, line), item(attribute.value, line));
        if (!empty)
            open_.push_back({&node, line});
    }

    // The text of a start tag from the place to its ">", which is passed
    // over. The tag is gone through as splitAttributes reads it, so that a
    // ">" in a quoted value ends nothing, and a quote in a name or in a
    // value without quotes begins nothing.
    std::string takeTagText(std::size_t line)
    {
        enum class In { name, afterName, afterEquals, unquotedValue, quotedValue, between };
        In in = In::name;
        char quote = '\0';
        std::string tag;
        for (;;) {
            if (!source_.more())
                throw noEnd(startTagSection, line);
            const std::string_view piece = source_.rest();
            std::size_t i = 0;
            for (; i < piece.size(); ++i) {
                const char c = piece[i];
                if (in == In::quotedValue) {
                    if (c == quote)
                        in = In::between;
                    continue;
                }
                if (c == '>')
                    break;
                const bool blank = isWhite(c);
                switch (in) {
                case In::name:
                    in = blank ? In::afterName : c == '=' ? In::afterEquals : In::name;
                    break;
                case In::afterName:
                case In::between:
                    in = blank ? in : c == '=' ? In::afterEquals : In::name;
                    break;
                case In::afterEquals:
                    if (c == '"' || c == '\'') {
                        in = In::quotedValue;
                        quote = c;
                    } else if (!blank) {
                        in = In::unquotedValue;
                    }
                    break;
                case In::unquotedValue:
                    in = blank ? In::between : In::unquotedValue;
                    break;
                case In::quotedValue:
                    break;
                }
            }
            if (tag.size() + i > maxSectionLength)
                throw tooLong(startTagSection, source_.lineNumber());
            tag.append(piece.substr(0, i));
            if (i < piece.size()) {
                source_.advance(i + 1);
                return tag;
            }
            source_.advance(i);
        }
    }

    // A closing tag ends the element open last. One whose name is another
    // element's still ends it, as the tag stands in its place, and a warning
    // says so; one with no element open is passed over.
    void takeClosingTag(std::size_t line)
    {
        source_.advance(2);
        const std::string_view rest = source_.rest();
        const std::size_t nameEnd = nameLength(rest);
        const std::string name(item(rest.substr(0, nameEnd), line));
        source_.advance(nameEnd);
        for (;;) {
            if (!source_.more())
                throw XmlReadStop{"a closing tag has no end (\">\")", line};
            const std::string_view after = source_.rest();
            const std::size_t next = after.find_first_not_of(white);
            if (next == npos) {
                source_.advance(after.size());
                continue;
            }
            if (after[next] != '>')
                throw XmlReadStop{"a closing tag has no end (\">\")", line};
            source_.advance(next + 1);
            break;
        }
        if (open_.size() == 1) {
            warn("the closing tag </" + shownTag(name) + "> closes no element and was passed over", line);
            return;
        }
        OpenElement& element = open_.back();
        if (element.node->name != name)
            warn("the closing tag </" + shownTag(name) + "> closes the element <" + shownTag(element.node->name) +
                     "> begun on line " + std::to_string(element.line),
                 line);
        finish(element);
        open_.pop_back();
    }

    // Text up to the next "<" on the line; a "<" at the place begins no
    // tag and is kept as text. Text outside any element is passed over.
    void takeText()
    {
        const std::string_view rest = source_.rest();
        const std::size_t end = std::min(rest.find('<', 1), rest.size());
        const std::string_view chunk = rest.substr(0, end);
        const std::size_t line = source_.lineNumber();
        if (open_.size() == 1) {
            if (holdsInk(chunk) && line != outsideLine_) {
                outsideLine_ = line;
                warn("text outside any element was passed over", line);
            }
        } else {
            if (chunk.front() == '<')
                warn("a \"<\" that begins no tag is kept as text", line);
            checkTextLength(chunk);
            OpenElement& element = open_.back();
            textOf(element).append(chunk);
            if (element.node->firstChild && holdsInk(chunk))
                element.inkText = true;
        }
        source_.advance(end);
    }

    // The text of one line of an element, from its first character that is
    // not white space to its last, is within the item limit; markup between
    // parts of it starts a new count.
    void checkTextLength(std::string_view chunk)
    {
        const std::size_t line = source_.lineNumber();
        if (line != runLine_) {
            runLine_ = line;
            runStart_ = npos;
        }
        const std::size_t first = chunk.find_first_not_of(white);
        if (first == npos)
            return;
        const std::size_t column = source_.column();
        if (runStart_ == npos)
            runStart_ = column + first;
        if (column + chunk.find_last_not_of(white) + 1 - runStart_ > maxItemLength)
            throw XmlReadStop{"a name, value or text is longer than 499 characters", line};
    }

    // Where text for the element goes: its value while it has no child,
    // else the text node it ends with, made when it ends with another node.
    std::string& textOf(OpenElement& element)
    {
        XmlNode& node = *element.node;
        if (!node.firstChild)
            return node.value;
        if (isXmlText(*node.lastChild))
            return node.lastChild->value;
        element.textNodes = true;
        return addChild(&node, xmlTextName)->value;
    }

    void checkDepth() const
    {
        if (open_.back().node->depth >= maxNesting)
            throw XmlReadStop{"the elements are nested more than 1000 deep", source_.lineNumber()};
    }

    // Adds a node below the element open last; the text it held alone
    // becomes a text node before it.
    XmlNode& addNode(std::string_view name)
    {
        OpenElement& element = open_.back();
        XmlNode& parent = *element.node;
        if (!parent.firstChild && !parent.value.empty()) {
            XmlNode* text = addChild(&parent, xmlTextName);
            text->value = std::move(parent.value);
            parent.value.clear();
            element.textNodes = true;
            element.inkText = holdsInk(text->value);
        }
        return *addChild(&parent, name);
    }

    static void finish(const OpenElement& element) noexcept
    {
        if (element.textNodes && !element.inkText)
            deleteChildren(*element.node, [](const XmlNode& node) { return isXmlText(node); });
    }

    // A name or value within its length limit.
    static std::string_view item(std::string_view text, std::size_t line)
    {
        if (text.size() > maxItemLength)
            throw XmlReadStop{"a name, value or text is longer than 499 characters", line};
        return text;
    }

    void warn(const std::string& text, std::size_t line)
    {
        if (warnings_.size() < limits::maxQuotedLinesPerKind)
            warnings_.push_back(text + " (line " + std::to_string(line) + ")");
        else
            ++warningsLeftOut_;
    }

    XmlLineSource source_;
    // The root, then each element whose closing tag is still to come.
    std::vector<OpenElement> open_;
    // The line of the text whose length is being counted, and the column of
    // its first character that is not white space (npos before it).
    std::size_t runLine_ = 0;
    std::size_t runStart_ = npos;
    // The last line whose text outside any element was warned of.
    std::size_t outsideLine_ = 0;
    std::vector<std::string> warnings_;
    std::size_t warningsLeftOut_ = 0;
};

XmlReadResult notRead(std::string problem)
{
    XmlReadResult result;
    result.problem = std::move(problem);
    return result;
}

}  // namespace

XmlReadResult readXmlFile(XmlDocument& document, std::istream& in)
{
    if (!in.rdbuf())
        return notRead("there is nothing to read");
    XmlReader reader(in);
    XmlReadResult result;
    try {
        reader.readInto(document.root());
    } catch (const XmlReadStop& stop) {
        result.problem = stop.reason + " (line " + std::to_string(stop.line) + ")";
    } catch (const std::bad_alloc&) {
        result.problem = "memory ran out (line " + std::to_string(reader.lineNumber()) + ")";
    }
    reader.closeOpenElements();
    result.warnings = reader.takeWarnings();
    result.warningsLeftOut = reader.warningsLeftOut();
    return result;
}

XmlReadResult readXmlFile(XmlDocument& document, std::string_view path)
{
    // A path with a NUL in it would open a different, shorter path.
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return notRead(std::strerror(ENOENT));
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::path(path), error))
        return notRead(std::strerror(EISDIR));
    errno = 0;
    std::ifstream in{std::string(path), std::ios::binary};
    if (!in)
        return notRead(errno != 0 ? std::strerror(errno) : "the file cannot be opened");
    return readXmlFile(document, in);
}

}  // namespace korvane
