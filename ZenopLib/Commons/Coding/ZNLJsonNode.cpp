/*
 * Ties the node description to its JSON form: one function lists the wire names of the node types,
 * the other pairs each JSON key with a struct field. The second uses the first's names when it
 * reaches nodeType.
 */
#include <ZenopLib/Commons/Coding/ZNLJsonNode.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

// The argument has no name because its value is not used: its type alone picks this overload.
const WireNames& wireNames(ZNLJsonNodeType) {
    using enum ZNLJsonNodeType;
    // Built once, on the first call, so the returned reference stays valid. The enumerator none
    // has no entry, since it stands for no wire value.
    static const WireNames names("ZNLJsonNodeType", {{array, "ARRAY"},
                                                     {binary, "BINARY"},
                                                     {boolean, "BOOLEAN"},
                                                     {missing, "MISSING"},
                                                     {null, "NULL"},
                                                     {number, "NUMBER"},
                                                     {object, "OBJECT"},
                                                     {pojo, "POJO"},
                                                     {string, "STRING"}});
    return names;
}

// The flags and nodeType are read one by one and not compared, so a node may say "ARRAY" while its
// array flag is false.
void describe(Fields& fields, ZNLJsonNode& node) {
    fields.type("ZNLJsonNode");
    fields.defaulted("array", node.array);
    fields.defaulted("bigDecimal", node.bigDecimal);
    fields.defaulted("bigInteger", node.bigInteger);
    fields.defaulted("binary", node.binary);
    fields.defaulted("boolean", node.boolean);
    fields.defaulted("containerNode", node.containerNode);
    // double, float, int, long and short are C++ keywords, so those fields end in an underscore;
    // the JSON keys do not.
    fields.defaulted("double", node.double_);
    fields.defaulted("empty", node.empty);
    fields.defaulted("float", node.float_);
    fields.defaulted("floatingPointNumber", node.floatingPointNumber);
    fields.defaulted("int", node.int_);
    fields.defaulted("integralNumber", node.integralNumber);
    fields.defaulted("long", node.long_);
    fields.defaulted("missingNode", node.missingNode);
    fields.defaulted("nodeType", node.nodeType);
    fields.defaulted("null", node.null);
    fields.defaulted("number", node.number);
    fields.defaulted("object", node.object);
    fields.defaulted("pojo", node.pojo);
    fields.defaulted("short", node.short_);
    fields.defaulted("textual", node.textual);
    fields.defaulted("valueNode", node.valueNode);
}

}  // namespace zenop
