#pragma once
// Reading the vendor service's answers: JSON object bodies, the decorated
// objects of the generic request task and the envelope's failure text.
#include <QJsonObject>
#include <QString>

#include "services/http_exchange.h"

namespace dodedir::app {

// The body as a JSON object; RequestError when it is not JSON or not an object.
QJsonObject answer_object(const HttpRequest& request, const HttpReply& reply);

// A GET answer: the JSON object with "_status_code" added, or, for a body that
// is not JSON, {"text", "content" (the body decoded as text), "_status_code",
// "_content_type"}. A JSON body that is not an object is a RequestError.
QJsonObject decorated_get_answer(const HttpRequest& request, const HttpReply& reply);

// The body decoded with the charset the content type names (UTF-8 when it
// names none or an unknown one).
QString body_text(const HttpReply& reply);

// The failure text of an envelope whose "category" is not "success": its
// "message" as it stands (an object or array in compact JSON).
QString failure_message(const QJsonObject& answer);

}  // namespace dodedir::app
