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

// Comments and declarations are written as one line, whatever they hold.
bool writesChildren(const XmlNode& node)
{
    return node.firstChild && !isDeclaration(node);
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

// " name=\"value\" ..." with a space before the first and after each
// attribute, or nothing when there are none.
void writeAttributes(std::ostream& out, const XmlNode& node)
{
    if (!node.attributes)
        return;
    out << ' ';
    for (const XmlAttribute* a = node.attributes.get(); a; a = a->next.get()) {
        writeText(out, a->name);
        out << "=\"";
        writeText(out, a->value);
        out << "\" ";
    }
}

// The line of a node without written children, or the opening line of one
// with children.
void writeOpening(std::ostream& out, const XmlNode& node)
{
    if (isComment(node)) {
        out << "<!-- ";
        writeText(out, node.value);
        out << " -->" << lineEnd;
        return;
    }
    if (isDeclaration(node)) {
        // As it was read, so that a CDATA section or a document type
        // declaration (its internal subset too) stays what it was.
        out << "<!";
        writeText(out, node.value);
        out << '>' << lineEnd;
        return;
    }
    writeIndent(out, node);
    out << '<';
    writeText(out, node.name);
    writeAttributes(out, node);
    if (writesChildren(node)) {
        out << '>';
    } else if (!node.value.empty()) {
        out << '>';
        writeText(out, node.value);
        out << "</";
        writeText(out, node.name);
        out << '>';
    } else if (!node.name.empty() && node.name[0] == '?') {
        out << "?>";
    } else {
        out << " />";
    }
    out << lineEnd;
}

void writeClosing(std::ostream& out, const XmlNode& node)
{
    writeIndent(out, node);
    out << "</";
    writeText(out, node.name);
    out << '>' << lineEnd;
}

// Writes a node and its subtree in document order, walking the links
// instead of recursing, so a deep tree cannot exhaust the stack.
void writeSubtree(std::ostream& out, const XmlNode& top)
{
    const XmlNode* node = &top;
    for (;;) {
        writeOpening(out, *node);
        if (writesChildren(*node)) {
            node = node->firstChild.get();
            continue;
        }
        while (node != &top && !node->nextSibling) {
            node = node->parent;
            writeClosing(out, *node);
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
