#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace korvane {

// One attribute of a node, in a singly linked list in insertion order.
struct XmlAttribute {
    XmlAttribute() = default;
    XmlAttribute(std::string_view attrName, std::string_view attrValue) : name(attrName), value(attrValue) {}
    XmlAttribute(const XmlAttribute&) = delete;
    XmlAttribute& operator=(const XmlAttribute&) = delete;
    // Frees the rest of the list without recursing once per attribute.
    ~XmlAttribute();

    std::string name;
    std::string value;
    std::unique_ptr<XmlAttribute> next;
};

// A node of the tree. Its first characters give its kind: "!--" a comment,
// "!" a declaration, "?..." a processing instruction, "#text" a run of text
// among an element's other children (mixed content), anything else an
// element. A node owns its attributes, its children (through firstChild and
// the nextSibling links) and its later siblings.
struct XmlNode {
    XmlNode() = default;
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;
    // Frees children and siblings without recursing once per level, so a
    // deep or long tree cannot exhaust the stack.
    ~XmlNode();

    std::string name;
    std::string value;
    std::unique_ptr<XmlAttribute> attributes;
    std::unique_ptr<XmlNode> firstChild;
    XmlNode* parent = nullptr;  // not owning; null for the root
    int depth = -1;             // root -1, top-level nodes 0
    std::unique_ptr<XmlNode> nextSibling;
    // Not owning; kept by addChild, addAttribute and deleteNode so that
    // appending takes constant time. Relink children or attributes only
    // through those operations.
    XmlNode* lastChild = nullptr;
    XmlAttribute* lastAttribute = nullptr;

    // Appends an attribute at the end of the list and returns it.
    XmlAttribute& addAttribute(std::string_view attrName, std::string_view attrValue);
};

// The tree of XML files read so far: the root "DocRoot" at depth -1, whose
// children are the top-level nodes of every file in reading order. The root
// is never written and never deleted.
class XmlDocument {
public:
    static constexpr std::string_view rootName = "DocRoot";

    XmlDocument() { root_.name = rootName; }

    XmlNode& root() { return root_; }
    const XmlNode& root() const { return root_; }

private:
    XmlNode root_;
};

// The name of a text node. An element whose content is text alone keeps it
// as its value; where text stands beside child nodes, each run of it is a
// text node among them, its value the text as it was read. No element can
// bear the name: a name never begins with "#".
inline constexpr std::string_view xmlTextName = "#text";

inline bool isXmlText(const XmlNode& node) noexcept
{
    return node.name == xmlTextName;
}

// Creates a node with that name, empty value, no attributes and no children,
// one level below the parent, and appends it as the parent's last child.
// Returns the new node, or null (creating nothing) when parent is null.
XmlNode* addChild(XmlNode* parent, std::string_view name);

// Deletes the node's subtree and attributes, unlinks the node from its
// parent and frees it. A node without a parent (the root) is only emptied.
// Does nothing given null.
void deleteNode(XmlNode* node);

// Deletes, in one pass, each child of the parent for which `drop` is true,
// keeping the others in their order.
void deleteChildren(XmlNode& parent, bool (*drop)(const XmlNode&));

// Empties the document: the root keeps no children.
void clearXml(XmlDocument& document);

}  // namespace korvane
