#include "output/xml_writer.h"

#include "core/limits.h"
#include "core/quoted_name.h"
#include "core/text_fit.h"
#include "output/output_file.h"

#include <sstream>
#include <string>

namespace korvane {
namespace {

constexpr std::string_view lineEnd = "\r\n";
// The success line is cut at this many characters, as the window's list shows it.
constexpr std::size_t maxMessageLength = limits::maxXmlMessageBytes;

bool isComment(const XmlNode& node)
{
    return node.name.size() >= 2 && node.name[0] == '!' && node.name[1] == '-';
}

bool isDeclaration(const XmlNode& node)
{
    return !node.name.empty() && node.name[0] == '!';
}

bool isInstruction(const XmlNode& node)
{
    return !node.name.empty() && node.name[0] == '?';
}

// Comments and declarations are written whole, whatever they hold.
bool writesChildren(const XmlNode& node)
{
    return node.firstChild && !isDeclaration(node);
}

// An element whose children include text (mixed content): its content is
// written on its line as it was read, since white space added between its
// children would be part of its text.
bool holdsText(const XmlNode& node)
{
    for (const XmlNode* child = node.firstChild.get(); child; child = child->nextSibling.get())
        if (isXmlText(*child))
            return true;
    return false;
}

// Writes text with every line feed as CR LF.
void writeText(std::ostream& out, std::string_view text)
{
    for (std::size_t start = 0;;) {
        std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            out << text.substr(start);
            return;
        }
        out << text.substr(start, lf - start) << lineEnd;
        start = lf + 1;
    }
}

void writeIndent(std::ostream& out, const XmlNode& node)
{
    for (int level = 0; level < node.depth; ++level)
        out << "  ";
}

// An attribute value between double quotes, or single quotes when it holds
// a double quote; one that holds both (read without quotes) has its double
// quotes written as the reference "&quot;".
void writeAttributeValue(std::ostream& out, std::string_view value)
{
    const bool doubleQuote = value.find('"') != std::string_view::npos;
    const bool singleQuote = value.find('\'') != std::string_view::npos;
    if (doubleQuote && !singleQuote) {
        out << '\'';
        writeText(out, value);
        out << '\'';
        return;
    }
    out << '"';
    for (std::size_t start = 0;;) {
        const std::size_t quote = value.find('"', start);
        writeText(out, value.substr(start, quote - start));
        if (quote == std::string_view::npos)
            break;
        out << "&quot;";
        start = quote + 1;
    }
    out << '"';
}

// " name=\"value\" ..." with a space before the first and after each
// attribute, or nothing when there are none.
void writeAttributes(std::ostream& out, const XmlNode& node)
{
    if (!node.attributes)
        return;
    out << ' ';
    for (const XmlAttribute* a = node.attributes.get(); a; a = a->next.get()) {
        writeText(out, a->name);
        out << '=';
        writeAttributeValue(out, a->value);
        out << ' ';
    }
}

// Where a node's markup goes: on a line of its own (indented, but for
// comments and declarations), or within the line of the element with mixed
// content that holds it.
enum class Place {
    ownLine,     // a line of its own
    opensLine,   // the start tag of an element with mixed content: indented, the line goes on
    withinLine,  // inside the content of an element with mixed content
    closesLine,  // the closing tag of an element with mixed content: the line ends
};

void beginLine(std::ostream& out, const XmlNode& node, Place place)
{
    if (place == Place::ownLine || place == Place::opensLine)
        writeIndent(out, node);
}

void endLine(std::ostream& out, Place place)
{
    if (place == Place::ownLine || place == Place::closesLine)
        out << lineEnd;
}

// The markup of a node without written children, or the start tag of one
// with children.
void writeOpening(std::ostream& out, const XmlNode& node, Place place)
{
    if (isXmlText(node)) {
        writeText(out, node.value);
        endLine(out, place);
        return;
    }
    if (isComment(node)) {
        out << "<!--";
        writeText(out, node.value);
        out << "-->";
        endLine(out, place);
        return;
    }
    if (isDeclaration(node)) {
        // As it was read, so that a CDATA section or a document type
        // declaration (its internal subset too) stays what it was.
        out << "<!";
        writeText(out, node.value);
        out << '>';
        endLine(out, place);
        return;
    }
    beginLine(out, node, place);
    out << '<';
    writeText(out, node.name);
    writeAttributes(out, node);
    if (writesChildren(node)) {
        out << '>';
    } else if (isInstruction(node)) {
        // Its text after its attributes, if any, separated from the target.
        if (!node.value.empty()) {
            if (!node.attributes)
                out << ' ';
            writeText(out, node.value);
        }
        out << "?>";
    } else if (!node.value.empty()) {
        out << '>';
        writeText(out, node.value);
        out << "</";
        writeText(out, node.name);
        out << '>';
    } else {
        out << " />";
    }
    endLine(out, place);
}

void writeClosing(std::ostream& out, const XmlNode& node, Place place)
{
    beginLine(out, node, place);
    out << "</";
    writeText(out, node.name);
    out << '>';
    endLine(out, place);
}

// Writes a node and its subtree in document order, walking the links
// instead of recursing, so a deep tree cannot exhaust the stack. The
// content of an element with mixed content is written within its line.
void writeSubtree(std::ostream& out, const XmlNode& top)
{
    const XmlNode* node = &top;
    const XmlNode* mixed = nullptr;  // the element whose line is being written, if any
    for (;;) {
        const bool children = writesChildren(*node);
        Place place = mixed ? Place::withinLine : Place::ownLine;
        if (children && !mixed && holdsText(*node)) {
            mixed = node;
            place = Place::opensLine;
        }
        writeOpening(out, *node, place);
        if (children) {
            node = node->firstChild.get();
            continue;
        }
        while (node != &top && !node->nextSibling) {
            node = node->parent;
            writeClosing(out, *node, node == mixed ? Place::closesLine : (mixed ? Place::withinLine : Place::ownLine));
            if (node == mixed)
                mixed = nullptr;
        }
        if (node == &top)
            return;
        node = node->nextSibling.get();
    }
}

}  // namespace

void writeXmlNode(const XmlNode* node, std::ostream* out)
{
    if (!node || !out)
        return;
    if (node->parent) {
        writeSubtree(*out, *node);
        return;
    }
    for (const XmlNode* child = node->firstChild.get(); child; child = child->nextSibling.get())
        writeSubtree(*out, *child);
}

bool writeXmlFile(const XmlDocument& document, std::string_view path, MessageLog& log)
{
    OutputFile file;
    if (!file.open(std::string(path))) {
        log.append(Severity::error, "Error opening XML output file");
        log.appendAndSelect(Severity::error, "   " + shownName(path) + ": " + file.errorText());
        return false;
    }
    std::ostringstream out(std::ios::binary);
    writeXmlNode(&document.root(), &out);
    file.write(out.view());
    if (!file.close()) {
        log.append(Severity::error, "Error writing XML output file");
        log.appendAndSelect(Severity::error, "   " + shownName(path) + ": " + file.errorText() +
                                                 "; the file keeps what it held before.");
        return false;
    }
    const std::string message = fitText("XML output saved to file " + quotedName(path), maxMessageLength);
    log.appendAndSelect(Severity::info, message);
    return true;
}

}  // namespace korvane
