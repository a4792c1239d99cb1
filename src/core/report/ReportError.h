#pragma once

#include <QString>

#include <stdexcept>

namespace lumiro::report {

// A report that cannot be produced: a number without a template, a missing
// or damaged template, a template that fails while it is filled in, or an
// output that cannot be written. The message is for the user.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace lumiro::report
