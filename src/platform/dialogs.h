#pragma once

#include <QString>
#include <cstdint>

namespace aligno {

// Every modal box of the program goes through this seam, so that tests can answer them. The boxes
// themselves, on widgets, are in dialogs/.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // "OK" gives the typed text; "Annuler", Escape or closing the box gives the default. The field
    // takes no more than `longest` characters as they are typed or pasted.
    virtual QString inputBox(const QString& caption, const QString& prompt, const QString& defaut,
                             int longest = 255) = 0;
    // The same box with `offered` in the field, ready to be taken with OK; "Annuler", Escape or
    // closing give an empty text. Where nothing can be offered, the field starts empty.
    virtual QString inputBoxOffering(const QString& caption, const QString& prompt, const QString& offered,
                                     int longest = 255) {
        (void)offered;
        return inputBox(caption, prompt, QString(), longest);
    }
    virtual void showMessage(const QString& text) = 0;
    // The answer that Enter gives: "Non" for a question whose "Oui" loses something kept.
    enum class Preferred : std::uint8_t { oui, non };
    // Title "Confirmation", question icon, "&Oui" and "&Non"; anything but "Oui" is false.
    virtual bool confirmation(const QString& text, Preferred preferred = Preferred::oui) = 0;
    // The usual folder dialog, opened at `start`: the folder chosen, empty when cancelled. Where
    // no dialog can be shown, none is chosen.
    virtual QString folderDialog(const QString& caption, const QString& start) {
        (void)caption;
        (void)start;
        return {};
    }
};

} // namespace aligno
