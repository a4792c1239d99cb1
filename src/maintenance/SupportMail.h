#pragma once

#include "maintenance/Backup.h"

#include "core/Mail.h"

#include <QString>

#include <functional>

// The message to the maker's support: the databases attached, zipped or as
// they are, or a plain message. The files attached are a snapshot of one
// committed state in a private folder of the workstation folder, never the
// live files; the databases stay open.
namespace lumiro::maintenance {

struct SupportMailRequest {
    bool databases = true; // "Enviar base de dados em anexo"; false: "Enviar outra mensagem"
    bool compactar = true; // the snapshot zipped as "BaseDados.zip"
    QString assunto;       // the subject, and the body too
};

// The subject each option starts with.
QString assuntoInicial(const Session& session, bool databases, bool atOpening);

// The support address messages go to; empty when none is set or it cannot
// go to the mail client as one address.
QString enderecoSuporte(const InstallSettings& settings);

// Asked before anything is made when the databases go: what is sent (the
// firm's whole database, with every person's personal data). No: nothing.
using Confirm = std::function<bool(const QString& question)>;

// The message is composed in the mail client, which reads its attachments
// later: they stay in a folder of the workstation folder until the program
// ends (a folder left by a program that ended without removing it is
// removed by removeMailLeftovers()). Outcomes: handed over 11818; no mail
// client 11406 then 11817; refused 11817; no support address refused; the
// snapshot or its archive failing 11585, nothing sent. Steps: "snapshot",
// "zipped".
Outcome enviaEmailSuporte(Session& session, mail::Mailer& mailer, const SupportMailRequest& request,
                          const Confirm& confirm, const Steps& steps = {});

// Removes the folders of attachments that no running program holds.
void removeMailLeftovers(const QString& workstationFolder);

} // namespace lumiro::maintenance
