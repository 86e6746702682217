#pragma once

#include <Platform/Core/Errors/Error.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// Reads an XML document into a dictionary with the one entry of its root element.
///
/// An element is a dictionary of its attributes, its children and, under "text", its trimmed text. A name that occurs
/// more than once holds a list. Names lose their namespace prefixes.
Result<Dictionary> dictionaryFromXml(ByteView xml);

}  // namespace zenop
