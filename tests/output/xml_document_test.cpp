#include "core/xml_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane {
namespace {

// Follows the sibling chain, so the result shows both the order and any broken link.
std::vector<std::string> childNames(const XmlNode& node)
{
    std::vector<std::string> names;
    for (const XmlNode* c = node.firstChild.get(); c; c = c->nextSibling.get())
        names.push_back(c->name);
    return names;
}

using Names = std::vector<std::string>;

TEST(XmlDocument, StartsWithAnEmptyRoot)
{
    XmlDocument document;
    const XmlNode& root = document.root();
    EXPECT_EQ(root.name, "DocRoot");
    EXPECT_EQ(root.value, "");
    // With the root at -1, top-level nodes get depth 0.
    EXPECT_EQ(root.depth, -1);
    EXPECT_EQ(root.parent, nullptr);
    EXPECT_EQ(root.firstChild, nullptr);
    EXPECT_EQ(root.attributes, nullptr);
}

TEST(XmlDocument, AddChildAppendsOneLevelDown)
{
    XmlDocument document;
    XmlNode* a = addChild(&document.root(), "a");
    XmlNode* b = addChild(&document.root(), "b");
    XmlNode* a1 = addChild(a, "a1");
    ASSERT_TRUE(a && b && a1);
    // A missing parent yields null and leaves the tree unchanged.
    EXPECT_EQ(addChild(nullptr, "x"), nullptr);
    EXPECT_EQ(childNames(document.root()), (Names{"a", "b"}));
    EXPECT_EQ(a->depth, 0);
    EXPECT_EQ(a1->depth, 1);
    EXPECT_EQ(a1->parent, a);
    EXPECT_TRUE(a1->value.empty());
    a->addAttribute("k", "1");
    a->addAttribute("j", "2");
    EXPECT_EQ(a->attributes->name, "k");
    EXPECT_EQ(a->attributes->next->value, "2");
}

TEST(XmlDocument, DeleteNodeUnlinksFirstMiddleAndLastChild)
{
    XmlDocument document;
    XmlNode& root = document.root();
    std::vector<XmlNode*> nodes;
    for (const char* name : {"a", "b", "c", "d"})
        nodes.push_back(addChild(&root, name));
    // Gives "b" a nested subtree and an attribute, so that deleting it has more than a single node
    // to free.
    addChild(addChild(nodes[1], "b1"), "b11");
    nodes[1]->addAttribute("k", "v");

    deleteNode(nodes[1]);
    EXPECT_EQ(childNames(root), (Names{"a", "c", "d"}));
    deleteNode(nodes[3]);
    addChild(&root, "e");  // appends after the new last child
    EXPECT_EQ(childNames(root), (Names{"a", "c", "e"}));
    deleteNode(nodes[0]);
    EXPECT_EQ(childNames(root), (Names{"c", "e"}));
    deleteNode(nullptr);
}

// The children dropped go with their subtrees; the others keep their order,
// and appending after them still works.
TEST(XmlDocument, DeleteChildrenDropsTheChosenOnesInOnePass)
{
    XmlDocument document;
    XmlNode& root = document.root();
    for (const char* name : {"#text", "a", "#text", "#text", "b", "#text"})
        addChild(&root, name);
    addChild(root.firstChild->nextSibling.get(), "#text");  // below a: kept
    deleteChildren(root, [](const XmlNode& node) { return isXmlText(node); });
    EXPECT_EQ(childNames(root), (Names{"a", "b"}));
    EXPECT_EQ(childNames(*root.firstChild), (Names{"#text"}));
    addChild(&root, "c");
    EXPECT_EQ(childNames(root), (Names{"a", "b", "c"}));
    EXPECT_EQ(root.lastChild->name, "c");

    deleteChildren(root, [](const XmlNode&) { return true; });
    EXPECT_EQ(root.firstChild, nullptr);
    EXPECT_EQ(root.lastChild, nullptr);
    addChild(&root, "d");
    EXPECT_EQ(childNames(root), (Names{"d"}));
}

TEST(XmlDocument, DeleteNodeOnTheRootEmptiesButKeepsIt)
{
    XmlDocument document;
    XmlNode& root = document.root();
    addChild(addChild(&root, "a"), "b");
    root.addAttribute("k", "v");
    // The root belongs to the document, so it loses its children and attributes but stays usable
    // as a parent.
    deleteNode(&root);
    EXPECT_EQ(root.firstChild, nullptr);
    EXPECT_EQ(root.attributes, nullptr);
    EXPECT_EQ(root.name, "DocRoot");
    addChild(&root, "c");
    EXPECT_EQ(childNames(root), (Names{"c"}));
}

TEST(XmlDocument, ClearXmlLeavesTheRootWithoutChildren)
{
    XmlDocument document;
    for (const char* name : {"a", "b", "c"})
        addChild(addChild(&document.root(), name), "child");
    clearXml(document);
    EXPECT_EQ(document.root().firstChild, nullptr);
    // Clearing an already empty document must be harmless, and adding must work afterwards.
    clearXml(document);
    addChild(&document.root(), "d");
    EXPECT_EQ(childNames(document.root()), (Names{"d"}));
}

// Deep and long trees must be freed without one stack frame per node.
TEST(XmlDocument, DeepAndLongTreesAreFreedWithoutRecursion)
{
    // Large enough that freeing one node per stack frame would be likely to overflow a usual
    // stack. The nodes form both a deep chain and a long sibling list, since either link could
    // cause recursion.
    constexpr int count = 300'000;
    {
        XmlDocument document;
        XmlNode* node = &document.root();
        for (int i = 0; i < count; ++i) {
            node = addChild(node, "n");
            node->addAttribute("a", "1");
        }
        XmlNode* wide = addChild(&document.root(), "wide");
        for (int i = 0; i < count; ++i)
            addChild(wide, "w");
    }  // destructor
    // The block above covers the destructor. This second document covers deleteNode and, once the
    // chain is rebuilt, clearXml.
    XmlDocument document;
    XmlNode* node = &document.root();
    for (int i = 0; i < count; ++i)
        node = addChild(node, "n");
    deleteNode(document.root().firstChild.get());
    EXPECT_EQ(document.root().firstChild, nullptr);
    node = &document.root();
    for (int i = 0; i < count; ++i)
        node = addChild(node, "n");
    clearXml(document);
    EXPECT_EQ(document.root().firstChild, nullptr);
}

}  // namespace
}  // namespace korvane
