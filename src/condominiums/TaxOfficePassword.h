#pragma once

#include <QString>

#include <optional>

// The condominium's password for the tax office's services is kept only in
// protected form: AES-256-CBC under a key derived from the installation's
// database password, with a random IV, stored as
// "enc1$<iv in base64>$<ciphertext in base64>". It is never shown again and
// never logged.
namespace lumiro::condominiums::taxoffice {

// Throws std::runtime_error when the cipher cannot run.
QString protect(const QString& clear, const QString& databasePassword);
// The clear text of a protected value; nullopt when the value is not in the
// protected form or the key does not open it.
std::optional<QString> recover(const QString& stored, const QString& databasePassword);
bool isProtected(const QString& stored);

} // namespace lumiro::condominiums::taxoffice
