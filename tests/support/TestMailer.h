#pragma once

#include "core/Mail.h"

#include <vector>

namespace lumiro::test {

// The mail layer of tests: keeps every message handed to it and answers
// with `outcome`.
class TestMailer : public mail::Mailer {
public:
    mail::Outcome compose(const mail::Message& message) override
    {
        messages.push_back(message);
        return outcome;
    }
    std::vector<mail::Message> messages;
    mail::Outcome outcome = mail::Outcome::HandedOver;
};

} // namespace lumiro::test
