#include "core/xml_document.h"

#include <utility>

namespace korvane {
namespace {

// Frees a chain of nodes linked by nextSibling together with all their
// descendants. Each node's children are spliced in front of the pending
// chain before the node itself goes, so every node is freed once it has
// neither children nor siblings and no destructor recurses.
void freeChain(std::unique_ptr<XmlNode> pending)
{
    while (pending) {
        std::unique_ptr<XmlNode> head = std::move(pending);
        pending = std::move(head->nextSibling);
        if (head->firstChild) {
            XmlNode* last = head->firstChild.get();
            while (last->nextSibling)
                last = last->nextSibling.get();
            last->nextSibling = std::move(pending);
            pending = std::move(head->firstChild);
            head->lastChild = nullptr;
        }
    }
}

void freeAttributes(std::unique_ptr<XmlAttribute>& first)
{
    while (first)
        first = std::move(first->next);
}

}  // namespace

XmlAttribute::~XmlAttribute()
{
    freeAttributes(next);
}

XmlNode::~XmlNode()
{
    freeChain(std::move(firstChild));
    freeChain(std::move(nextSibling));
}

XmlAttribute& XmlNode::addAttribute(std::string_view attrName, std::string_view attrValue)
{
    auto added = std::make_unique<XmlAttribute>(attrName, attrValue);
    XmlAttribute& result = *added;
    if (lastAttribute)
        lastAttribute->next = std::move(added);
    else
        attributes = std::move(added);
    lastAttribute = &result;
    return result;
}

XmlNode* addChild(XmlNode* parent, std::string_view name)
{
    if (!parent)
        return nullptr;
    auto node = std::make_unique<XmlNode>();
    node->name = name;
    node->parent = parent;
    node->depth = parent->depth + 1;
    XmlNode* added = node.get();
    if (parent->lastChild)
        parent->lastChild->nextSibling = std::move(node);
    else
        parent->firstChild = std::move(node);
    parent->lastChild = added;
    return added;
}

void deleteNode(XmlNode* node)
{
    if (!node)
        return;
    freeChain(std::move(node->firstChild));
    node->lastChild = nullptr;
    freeAttributes(node->attributes);
    node->lastAttribute = nullptr;

    XmlNode* parent = node->parent;
    if (!parent)
        return;
    XmlNode* before = nullptr;
    std::unique_ptr<XmlNode>* link = &parent->firstChild;
    while (link->get() != node) {
        if (!*link)
            return;  // not among its parent's children: nothing to unlink
        before = link->get();
        link = &before->nextSibling;
    }
    if (parent->lastChild == node)
        parent->lastChild = before;
    // Taking the successor out first leaves the node with no sibling, so
    // freeing it frees nothing else.
    std::unique_ptr<XmlNode> successor = std::move(node->nextSibling);
    *link = std::move(successor);
}

void deleteChildren(XmlNode& parent, bool (*drop)(const XmlNode&))
{
    std::unique_ptr<XmlNode> rest = std::move(parent.firstChild);
    std::unique_ptr<XmlNode>* link = &parent.firstChild;
    parent.lastChild = nullptr;
    while (rest) {
        std::unique_ptr<XmlNode> node = std::move(rest);
        rest = std::move(node->nextSibling);
        if (drop(*node))
            continue;  // freed here, its subtree with it and no sibling
        parent.lastChild = node.get();
        *link = std::move(node);
        link = &parent.lastChild->nextSibling;
    }
}

void clearXml(XmlDocument& document)
{
    XmlNode& root = document.root();
    while (root.firstChild && root.firstChild->nextSibling)
        deleteNode(root.firstChild->nextSibling.get());
    deleteNode(root.firstChild.get());
}

}  // namespace korvane
