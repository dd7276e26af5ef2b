#pragma once

#include <string>

#include "core/xml_document.h"

namespace korvane::test {

// The tree below the root as text, one node a line: two spaces per level,
// the name, the attributes in parentheses, the value in quotes when there
// is one. Walks the links instead of recursing.
inline std::string treeText(const XmlNode& root)
{
    std::string text;
    const XmlNode* node = root.firstChild.get();
    while (node) {
        text.append(2 * static_cast<std::size_t>(node->depth), ' ');
        text += node->name;
        if (node->attributes) {
            text += '(';
            for (const XmlAttribute* a = node->attributes.get(); a; a = a->next.get()) {
                text += a->name + "=" + a->value;
                if (a->next)
                    text += ',';
            }
            text += ')';
        }
        if (!node->value.empty())
            text += "\"" + node->value + "\"";
        text += '\n';
        if (node->firstChild) {
            node = node->firstChild.get();
            continue;
        }
        while (node != &root && !node->nextSibling)
            node = node->parent;
        node = node == &root ? nullptr : node->nextSibling.get();
    }
    return text;
}

}  // namespace korvane::test
