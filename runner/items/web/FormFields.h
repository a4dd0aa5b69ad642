#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace runner::items {

// Answers a custom page sends with a form: the text of a form submission
// ("name=value&name=value", as a GET query or a POST body) stored in the
// response columns of the current item that carry the fields' names.
class FormFields
{
public:
    struct Field
    {
        QString name;  // lower case, as sent
        QString value; // decoded
    };

    // "+" becomes a blank and each %XX escape (either case) the byte it
    // names; the bytes are read as UTF-8 when they are UTF-8, otherwise in
    // the system's ANSI code page. A "%" without two hexadecimal digits stays.
    static QString decode(const QString &text);
    // The fields of a submission, in order. A field without "=" has no name
    // and is dropped.
    static QList<Field> parse(const QString &submission);
    // A POST body and the query of the address it goes to, as one submission.
    static QString submission(const QByteArray &body, const QString &query);

    struct Result
    {
        bool captured = false;      // the submission held more than 2 characters
        bool finishingSent = false; // a field named as the item's finishing field came
        int stored = 0;             // answers stored
    };
    // Stores the fields in the columns of the current item of the current
    // questionnaire whose names match (without regard to case), with the
    // response time given. finishingField: the item's code x (empty: none).
    static Result capture(const QString &submission, const QString &finishingField, qint32 responseTime);
    // Whether the item ends with this submission.
    static bool endsItem(const Result &result, const QString &finishingField)
    {
        return result.captured && (finishingField.isEmpty() || result.finishingSent);
    }
};

} // namespace runner::items
