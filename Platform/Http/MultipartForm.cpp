/*
 * Collects form fields and files in one growing string, each part opened by the boundary chosen at
 * construction. body() adds the closing boundary to a copy of it, so it can be called again, also
 * after further parts. It has to go out with the contentType() of the same form, which names that
 * boundary.
 */
#include <Platform/Http/MultipartForm.h>

#include <fmt/core.h>

#include <Platform/Core/Text/Unicode.h>
#include <Platform/Core/Values/Uuid.h>

namespace platform {
namespace {

/// Escapes what would end the quoted text or its line, as browsers do.
std::string escaped(std::string_view text) {
    return replaceAll(replaceAll(replaceAll(text, "\"", "%22"), "\r", "%0D"), "\n", "%0A");
}

std::string dispositionLine(std::string_view name) {
    return fmt::format(R"(Content-Disposition: form-data; name="{}")", escaped(name));
}

}  // namespace

MultipartForm::MultipartForm() : boundary_("Boundary-" + Uuid::random().toString()) {}

void MultipartForm::addField(std::string_view name, std::string_view value) {
    addPart(dispositionLine(name), value);
}

void MultipartForm::addFile(std::string_view name, std::string_view fileName, std::string_view mimeType,
                            ByteView content) {
    // dispositionLine ends without a line break, so the file name continues the same header line.
    addPart(fmt::format("{}; filename=\"{}\"\r\nContent-Type: {}", dispositionLine(name), escaped(fileName),
                        escaped(mimeType)),
            asText(content));
}

std::string MultipartForm::contentType() const {
    return "multipart/form-data; boundary=" + boundary_;
}

Bytes MultipartForm::body() const {
    return toBytes(fmt::format("{}--{}--\r\n", parts_, boundary_));
}

void MultipartForm::addPart(std::string_view headerLines, std::string_view content) {
    // The line break after the content belongs to the next boundary and not to the content.
    parts_ += fmt::format("--{}\r\n{}\r\n\r\n{}\r\n", boundary_, headerLines, content);
}

}  // namespace platform
