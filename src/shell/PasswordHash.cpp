/*
 * Stores passwords as PBKDF2-HMAC-SHA256 of their canonical form, with a random 16-byte salt, in
 * four "$"-separated fields. hash() builds that text and isHash() checks its shape. verify()
 * parses it, derives again with the stored salt and iteration count, and compares the results.
 * OpenSSL failures throw std::runtime_error.
 */
#include "PasswordHash.h"

#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace lumiro::shell::password {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

QByteArray derive(const QByteArray& canonicalPassword, const QByteArray& salt, int iterations)
{
    QByteArray out(kHashBytes, '\0');
    // Any result but 1 throws, so the zero-filled buffer is never returned as a digest.
    if (PKCS5_PBKDF2_HMAC(canonicalPassword.constData(), int(canonicalPassword.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char*>(out.data()))
        != 1)
        throw std::runtime_error("password hashing failed");
    return out;
}

} // namespace

QByteArray canonical(const QString& clear)
{
    // NFC comes first, so a letter written precomposed or as a base letter plus accent yields the
    // same bytes; the capitals make the match ignore case.
    return clear.normalized(QString::NormalizationForm_C).toUpper().toUtf8();
}

QString hash(const QString& clear, int iterations)
{
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("no random bytes for a password salt");
    const QByteArray digest = derive(canonical(clear), salt, iterations);
    // With the default count the text is "pbkdf2-sha256$600000$", then 24 base64 characters of
    // salt, "$", and 44 of digest. Base64 holds no "$", so split() finds exactly four fields.
    return kScheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$')
           + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(digest.toBase64());
}

bool isHash(const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    return ok && iterations > 0 && !parts[2].isEmpty() && !parts[3].isEmpty();
}

bool verify(const QString& clear, const QString& stored)
{
    if (!isHash(stored))
        return false;
    const QStringList parts = stored.split(QLatin1Char('$'));
    const int iterations = parts[1].toInt();
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    // A stored digest of any other length fails here, before the costly derivation, and this keeps
    // the comparison below within both buffers.
    if (expected.size() != kHashBytes)
        return false;
    const QByteArray actual = derive(canonical(clear), salt, iterations);
    // CRYPTO_memcmp's running time does not depend on where the bytes differ.
    return CRYPTO_memcmp(actual.constData(), expected.constData(), std::size_t(kHashBytes)) == 0;
}

} // namespace lumiro::shell::password
