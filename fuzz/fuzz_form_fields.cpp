// Fuzz target for the form submissions of custom web pages: the POST body
// and the query joined, split into fields, each value decoded.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "runner/items/web/FormFields.h"

#include <QUrl>

#include <cstdint>

using namespace runner::items;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const QByteArray body = input.bytes();
    const QString query = QString::fromUtf8(input.rest());
    const QString submission = FormFields::submission(body, query);
    const QList<FormFields::Field> fields = FormFields::parse(submission);
    FUZZ_CHECK(fields.size() <= submission.count(u'&') + 1);
    for (const FormFields::Field &field : fields) {
        FUZZ_CHECK(field.name == field.name.toLower() && field.value == field.value.trimmed());
    }
    // Nothing else than %XX and "+" changes; what a browser escapes comes back whole.
    FUZZ_CHECK(query.contains(u'%') || query.contains(u'+') || FormFields::decode(query) == query);
    FUZZ_CHECK(FormFields::decode(QString::fromLatin1(QUrl::toPercentEncoding(query))) == query);
    // With no session running, nothing is stored.
    FUZZ_CHECK(FormFields::capture(submission, QStringLiteral("done"), 5).stored == 0);
    return 0;
}
