/*
 * Converts a PenaltyContext to and from a QVariantMap of named arguments, each field under the
 * same key both ways.
 */
#include "PenaltyContext.h"

namespace lumiro::processing {

QVariantMap PenaltyContext::toArguments() const
{
    QVariantMap a;
    a.insert(QStringLiteral("data"), data);
    // The origin travels as its enum's one-letter value.
    a.insert(QStringLiteral("origem"), QString(QLatin1Char(static_cast<char>(origem))));
    a.insert(QStringLiteral("condominios"), condominios);
    a.insert(QStringLiteral("fraccao"), fraccao);
    if (pagador)
        a.insert(QStringLiteral("pagador"), qlonglong(*pagador));
    a.insert(QStringLiteral("lado"), lado == PayerSide::Inquilino ? QStringLiteral("I") : QStringLiteral("P"));
    return a;
}

PenaltyContext PenaltyContext::fromArguments(const QVariantMap& a)
{
    PenaltyContext c;
    c.data = a.value(QStringLiteral("data")).toDate();
    const QString origem = a.value(QStringLiteral("origem")).toString().trimmed().toUpper();
    // An unknown or empty letter leaves the default, Individual.
    for (PenaltyOrigin o : {PenaltyOrigin::Individual, PenaltyOrigin::Lote, PenaltyOrigin::Fraccao, PenaltyOrigin::Entidade})
        if (origem == QString(QLatin1Char(static_cast<char>(o))))
            c.origem = o;
    c.condominios = a.value(QStringLiteral("condominios")).toStringList();
    c.fraccao = a.value(QStringLiteral("fraccao")).toString();
    bool ok = false;
    // Set only when the key converts to a number; toArguments writes it only when present, so an
    // absent payer stays absent.
    const qlonglong pagador = a.value(QStringLiteral("pagador")).toLongLong(&ok);
    if (ok)
        c.pagador = pagador;
    // Any text other than "I" reads as Proprietario.
    c.lado = a.value(QStringLiteral("lado")).toString().trimmed().toUpper() == QLatin1String("I") ? PayerSide::Inquilino
                                                                                                  : PayerSide::Proprietario;
    return c;
}

} // namespace lumiro::processing
