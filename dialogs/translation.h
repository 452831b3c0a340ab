#pragma once
// The program in the desktop's language: its own texts from the translations built into it
// (":/i18n/velkaro_<language>.qm"), Qt's texts (standard buttons, the file dialog) from Qt's
// translations on the system. English is the language of the source: a desktop that prefers
// English, or a language without a translation, keeps every text as it is. A translation that
// is missing or cannot be read changes nothing either, and a text it leaves empty stays English.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>

class QTranslator;

namespace velkaro {

// The languages worth looking for, as ISO 639 codes ("sv", "de"), in the order in which
// `locale` prefers them, up to the first English or "C" entry, which ends the search.
QStringList PreferredLanguages(const QLocale& locale);

// A translator that answers only with non-empty texts, so that an empty entry leaves the source
// text in place. Load() is false for a file that is missing, truncated or not a translation;
// the translator then translates nothing.
std::unique_ptr<QTranslator> MakeTranslator();
bool Load(QTranslator& translator, const QString& file);

// Installs, for the first of `locale`'s preferred languages that the program has a translation
// for, that translation and Qt's own for the same language (when the system has it), and removes
// them again when destroyed. Needs the application object, and should exist before any window
// is made, since the windows take their texts when they are built.
class Translation {
public:
    explicit Translation(const QLocale& locale = QLocale());
    // Installs the translation in `file` alone (no Qt translation), through the same loader as the
    // constructor, for a file that is not built in; its Language() is the part of the file name
    // after the last '_' ("sv" for "velkaro_sv.qm"), or empty when the file was refused.
    static std::unique_ptr<Translation> FromFile(const QString& file);
    ~Translation();
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

    // The language installed ("sv"), or empty when the program speaks English.
    const QString& Language() const { return language_; }

private:
    bool Install(const QString& file);

    QString language_;
    std::unique_ptr<QTranslator> program_;
    std::unique_ptr<QTranslator> qt_;
};

}  // namespace velkaro
