/*
 * Holds the steps of the XML conversion that do not depend on the record type: printing a
 * document, parsing text and logging failures.
 */
#include "framework/common/XmlTool.h"

#include <sstream>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"

namespace LumBasic::Common {

std::string XmlTool::Text(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

bool XmlTool::Parse(const std::string& xml, pugi::xml_document& doc) {
    pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
    if (!r) {
        Report(std::string("XmlTool: ") + r.description() + " at byte " + std::to_string(r.offset));
        return false;
    }
    // LoadFromXml reads the record from the document element, so a document without one is turned
    // down before that.
    if (!doc.document_element()) {
        Report("XmlTool: the text has no root element");
        return false;
    }
    return true;
}

void XmlTool::Report(const std::string& message) {
    XDebug::LogError(message, LogHelper::TVQ);
}

}  // namespace LumBasic::Common
