#pragma once

#include <QString>

namespace lumiro::shell {

// User passwords are never stored: TUtilizador.Senha holds a salted, slow
// hash of the password turned to capitals, so that the comparison stays
// without regard to case:
//     "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>"
namespace password {

constexpr int kDefaultIterations = 600000;

// A new hash with a fresh random salt.
QString hash(const QString& clear, int iterations = kDefaultIterations);
// True when `clear` is the password of `stored`. A Null or empty stored value
// matches nothing.
bool verify(const QString& clear, const QString& stored);
// True when `stored` is a hash made by hash() (anything else is a password
// left in clear by an older program).
bool isHash(const QString& stored);
// The text that is hashed: the password in canonical form, in capitals.
QByteArray canonical(const QString& clear);

} // namespace password
} // namespace lumiro::shell
