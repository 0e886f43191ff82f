#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace remote {

// A minimal read-only XML tree: elements and text nodes (adjacent character data merged into one).
// Attributes, comments and processing instructions are dropped; XML-RPC uses none of them.
struct XmlNode {
    enum class Kind { Element, Text };

    Kind kind = Kind::Element;
    QString name; // element name
    QString text; // text of a text node
    std::vector<XmlNode> children;

    bool isElement() const { return kind == Kind::Element; }
    bool isText() const { return kind == Kind::Text; }

    const XmlNode* firstChildElement(QLatin1String childName = {}) const;
    const XmlNode* firstChild() const { return children.empty() ? nullptr : &children.front(); }
    // Concatenated text of all descendant text nodes.
    QString innerText() const;
};

struct XmlDocument {
    XmlNode root; // the document node: an element without a name holding the top-level nodes
};

struct XmlLimits {
    qsizetype maxBytes = qsizetype(64) * 1024 * 1024;
    // "value" elements nested inside each other
    int maxValueDepth = 64;
    // any elements nested inside each other; XML-RPC needs at most three per value level
    int maxElementDepth = 64 * 3 + 8;
};

// Parses XML bytes as UTF-8, ignoring any declared encoding. Throws XmlRpcError for malformed XML,
// for input above the size limit and for nesting deeper than the limits.
XmlDocument parseXml(const QByteArray& utf8, const XmlLimits& limits = {});

} // namespace remote
