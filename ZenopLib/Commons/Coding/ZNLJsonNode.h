/*
 * Describes a JSON node by a set of flags and a node type, each filled separately by describe(). A
 * default-made node has every flag false and the type none.
 */
#pragma once

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

enum class ZNLJsonNodeType {
    // The initial value of nodeType. It has no wire name, so it tells a node without a type from
    // one with "MISSING" or "NULL".
    none = 0,
    array = 1,
    binary = 2,
    boolean = 3,
    missing = 4,
    null = 5,
    number = 6,
    object = 7,
    pojo = 8,
    string = 9,
};

const WireNames& wireNames(ZNLJsonNodeType);

/// What kind of node of a JSON document something is. No flag is derived from another.
struct ZNLJsonNode {
    bool array = false;
    bool bigDecimal = false;
    bool bigInteger = false;
    bool binary = false;
    bool boolean = false;
    bool containerNode = false;
    // The underscore avoids the C++ keyword.
    bool double_ = false;
    bool empty = false;
    bool float_ = false;
    bool floatingPointNumber = false;
    bool int_ = false;
    bool integralNumber = false;
    bool long_ = false;
    bool missingNode = false;
    ZNLJsonNodeType nodeType = ZNLJsonNodeType::none;
    bool null = false;
    bool number = false;
    bool object = false;
    bool pojo = false;
    bool short_ = false;
    bool textual = false;
    bool valueNode = false;
};

void describe(Fields& fields, ZNLJsonNode& node);

}  // namespace zenop
