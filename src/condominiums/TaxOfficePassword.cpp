/*
 * Encrypts and decrypts the condominium's tax-office password with AES-256-CBC. The key is
 * stretched from the database password by PBKDF2-HMAC-SHA256. protect draws a fresh IV for each
 * call and joins scheme, IV and ciphertext with "$". recover splits that same form, checks the IV
 * length and runs the cipher backwards. Both go through keyFrom and run, so only the database
 * password used for protect opens the value again.
 */
#include "TaxOfficePassword.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace lumiro::condominiums::taxoffice {

namespace {

// isProtected and recover accept only values whose first part is this tag.
const QString kScheme = QStringLiteral("enc1");
// The IV is one AES block of 16 bytes, and the key is 32 bytes for AES-256. Changing these
// constants, the iteration count or kSalt leaves existing stored values unrecoverable.
constexpr int kIvBytes = 16;
constexpr int kKeyBytes = 32;
constexpr int kIterations = 20000;
const QByteArray kSalt = QByteArrayLiteral("Lumiro/TCondominio.Senha_Financas");

QByteArray keyFrom(const QString& databasePassword)
{
    const QByteArray pw = databasePassword.toUtf8();
    QByteArray key(kKeyBytes, '\0');
    // PBKDF2 returns 1 on success; any other result throws instead of going on with a key of
    // zeros.
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char*>(kSalt.constData()),
                          int(kSalt.size()), kIterations, EVP_sha256(), kKeyBytes,
                          reinterpret_cast<unsigned char*>(key.data()))
        != 1)
        throw std::runtime_error("key derivation failed");
    return key;
}

// Lets the unique_ptr free the cipher context on every return path of run.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::optional<QByteArray> run(bool encrypt, const QByteArray& key, const QByteArray& iv, const QByteArray& in)
{
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return std::nullopt;
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Leaves room for one block more than the input, because CBC padding can add up to a full
    // block when encrypting. Decrypting never needs more than the input.
    QByteArray out(in.size() + kIvBytes, '\0');
    int n = 0;
    int total = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n,
                         reinterpret_cast<const unsigned char*>(in.constData()), int(in.size()))
        != 1)
        return std::nullopt;
    total = n;
    // When decrypting, Final checks the padding. A wrong key or damaged text that leaves invalid
    // padding fails here, and recover returns nullopt.
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &n) != 1)
        return std::nullopt;
    total += n;
    // Cut down to the bytes Update and Final actually produced.
    out.truncate(total);
    return out;
}

} // namespace

QString protect(const QString& clear, const QString& databasePassword)
{
    QByteArray iv(kIvBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), kIvBytes) != 1)
        throw std::runtime_error("no random bytes for the cipher");
    // The clear text is encrypted as UTF-8 bytes; recover decodes it with fromUtf8.
    const auto cipher = run(true, keyFrom(databasePassword), iv, clear.toUtf8());
    if (!cipher)
        throw std::runtime_error("the cipher failed");
    return kScheme + QLatin1Char('$') + QString::fromLatin1(iv.toBase64()) + QLatin1Char('$')
           + QString::fromLatin1(cipher->toBase64());
}

bool isProtected(const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    // Exactly three non-empty parts are required. protect's output always splits that way, since
    // base64 has no "$".
    return parts.size() == 3 && parts[0] == kScheme && !parts[1].isEmpty() && !parts[2].isEmpty();
}

std::optional<QString> recover(const QString& stored, const QString& databasePassword)
{
    if (!isProtected(stored))
        return std::nullopt;
    const QStringList parts = stored.split(QLatin1Char('$'));
    const QByteArray iv = QByteArray::fromBase64(parts[1].toLatin1());
    const QByteArray cipher = QByteArray::fromBase64(parts[2].toLatin1());
    // The decoded IV must be exactly one block long before it reaches the cipher; any other length
    // gives nullopt.
    if (iv.size() != kIvBytes)
        return std::nullopt;
    const auto clear = run(false, keyFrom(databasePassword), iv, cipher);
    if (!clear)
        return std::nullopt;
    return QString::fromUtf8(*clear);
}

} // namespace lumiro::condominiums::taxoffice
