#include "dodedir/service/html.h"

namespace dodedir::service {

std::string html_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string html_page(std::string_view title, std::string_view body_html) {
    std::string page = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    page += html_escape(title);
    page += "</title>\n</head>\n<body>\n";
    page += body_html;
    page += "\n</body>\n</html>\n";
    return page;
}

}  // namespace dodedir::service
