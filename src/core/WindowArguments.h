#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// What a window opened by name is given besides its mode: one struct per
// window name, handed in WindowRequest::arguments (core/ui/WindowRegistry.h)
// and read by the window's factory with argumentsAs<T>(). A member left at
// its default is what a menu command, which hands none, gives. The windows
// other subsystems open have their struct here, so that an opener names the
// window and its arguments without depending on the window's subsystem; a
// window opened only from its own subsystem, or from subsystems built on it,
// declares its struct beside its own types.
namespace lumiro::windows {

// A list opened as a picker (mode "escolha"): the name its filter starts
// with; for the payers' list, the fraction the payer is chosen for.
struct Picker {
    QString nome{};
    struct Fraccao {
        QString condominio{};
        std::int64_t codZona = 0;
        QString zona{};
        QString nome{};
    };
    std::optional<Fraccao> fraccao{};
};

// The bank accounts list ("frmContas") in mode "associar": the link picker
// of the condominium `condominio`.
struct Contas {
    static QString name() { return QStringLiteral("frmContas"); }
    QString condominio{};
};

// The account record ("frmConta") from a condominium's "Bancos" tab: the
// condominium (it browses over its accounts) and the account's code.
struct Conta {
    static QString name() { return QStringLiteral("frmConta"); }
    QString condominio{};
    QString conta{};
};

// A payer's direct-debit authorisations ("SDD_ADCsPagador"): the payer
// (CodPagador) and the name shown.
struct AdcsPagador {
    static QString name() { return QStringLiteral("SDD_ADCsPagador"); }
    std::int64_t codPagador = 0;
    QString nome{};
};

// The creation of a condominium's authorisations ("SDD_CriacaoADCs"): the
// condominium and its creditor identification as typed.
struct CriacaoAdcs {
    static QString name() { return QStringLiteral("SDD_CriacaoADCs"); }
    QString condominio{};
    QString identificacaoCredor{};
};

// A condominium's record opened on its own ("frmCondominio"), as after a
// copy of a condominium: the condominium's code; the mode is the request's.
struct Condominio {
    static QString name() { return QStringLiteral("frmCondominio"); }
    QString codigo{};
};

// The condominium information sheets ("frmImpCondominio"): the condominium
// and the exercise its record shows (none: the condominium's current one).
struct ImpCondominio {
    static QString name() { return QStringLiteral("frmImpCondominio"); }
    QString condominio{};
    std::optional<int> exercicio{};
};

// The policy record ("frmSeguro"): the policy (CodSeguro, 0 for a new one)
// and, from a condominium's record, the condominium and its name.
struct Seguro {
    static QString name() { return QStringLiteral("frmSeguro"); }
    std::int64_t codSeguro = 0;
    QString condominio{};
    QString nomeCondominio{};
};

// A policy's updates ("FrmSegActual").
struct SegActual {
    static QString name() { return QStringLiteral("FrmSegActual"); }
    std::int64_t codSeguro = 0;
};

// A policy's update ("frmSegActValores"): the policy and the update
// (CodActSeguro, 0 for a new one); `condominio` is set when a condominium's
// record opened it.
struct SegActValores {
    static QString name() { return QStringLiteral("frmSegActValores"); }
    std::int64_t codSeguro = 0;
    std::int64_t codActSeguro = 0;
    QString condominio{};
};

// The simulation of periodic processing ("frmSimulacaoProc"): the
// condominium box's and the exercise box's texts, shown as given.
struct SimulacaoProc {
    static QString name() { return QStringLiteral("frmSimulacaoProc"); }
    QString condominio{};
    QString periodo{};
};

// The third parties' list ("frmFornecedores"): the value its name filter
// starts with.
struct Fornecedores {
    static QString name() { return QStringLiteral("frmFornecedores"); }
    QString nome{};
};

// The contacts list ("frmContactos") in mode "associar": the condominium its
// rows are linked to.
struct Contactos {
    static QString name() { return QStringLiteral("frmContactos"); }
    QString condominio{};
};

// A contact's record ("frmContacto") from a condominium's contacts tab: the
// condominium, the contacts to browse and the one shown.
struct Contacto {
    static QString name() { return QStringLiteral("frmContacto"); }
    QString condominio{};
    QStringList chaves{};
    QString codigo{};
};

// An assembly's record ("frmAssembleia") from a condominium's record: the
// condominium, the assembly (CodAssembleia; empty for a new one) and the
// condominium's address.
struct Assembleia {
    static QString name() { return QStringLiteral("frmAssembleia"); }
    QString condominio{};
    QString codAssembleia{};
    QString morada{};
};

// The attendance windows of an assembly: the condominium, the assembly and
// the condominium's name.
struct Presencas {
    QString condominio{};
    QString codAssembleia{};
    QString nomeCondominio{};
};

// A task of the agenda ("frmAgenda"), proposed by its opener: its type
// (1 to 3; none for a payer's birthday), date (a date alone at its
// midnight), action, condominium, recurrence (the recurrence box's position,
// -1 for none) and notes.
struct Agenda {
    static QString name() { return QStringLiteral("frmAgenda"); }
    int tipo = 0;
    QDateTime data{};
    std::int64_t accao = 0;
    QString condominio{};
    bool recursiva = false;
    int ciclo = -1;
    QString obs{};
};

} // namespace lumiro::windows
