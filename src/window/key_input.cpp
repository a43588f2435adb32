#include "window/key_input.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace aligno {

namespace {

// The keys of the digit row 1 to 7 by their place, whatever the layout prints on them (a French
// keyboard gives & é " ' ( - è there without Shift): the X keycodes of evdev.
constexpr quint32 firstDigitKeycode = 10;

// The key's own value comes first, so Key_3 gives 3. Otherwise the place of the key decides:
// keycode 12 gives 12 - 10 + 1 = 3. Zero means no digit from 1 to 7.
int digitColumn(const QKeyEvent& event) {
    if (event.key() >= Qt::Key_1 && event.key() <= Qt::Key_7) return event.key() - Qt::Key_0;
    const quint32 code = event.nativeScanCode();
    if (code >= firstDigitKeycode && code < firstDigitKeycode + 7) return int(code - firstDigitKeycode) + 1;
    return 0;
}

} // namespace

bool KeyInput::repeated(const QKeyEvent& event) const {
    if (event.isAutoRepeat()) return true;
    const auto found = lastRelease_.find(event.key());
    // A timestamp of 0 is not compared, or events without a time would all pass for repeats.
    return event.timestamp() != 0 && found != lastRelease_.end() && found->second == event.timestamp();
}

void KeyInput::release(const QKeyEvent& event) {
    lastRelease_[event.key()] = event.timestamp();
}

KeyCommand KeyInput::press(const QKeyEvent& event) {
    using W = KeyCommand::What;
    if (event.matches(QKeySequence::Copy)) return {W::copy};
    if (event.matches(QKeySequence::Paste)) return {W::paste};
    const Qt::KeyboardModifiers mods = event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    // Ctrl+arrows, and Alt+Shift+arrows as a screen reader's table keys elsewhere, walk the board.
    const bool tableKeys = (mods == Qt::ControlModifier) || (mods == (Qt::AltModifier | Qt::ShiftModifier));
    if (tableKeys) {
        switch (event.key()) {
        case Qt::Key_Left:
            return {W::cursor, 0, -1, 0};
        case Qt::Key_Right:
            return {W::cursor, 0, 1, 0};
        case Qt::Key_Up:
            return {W::cursor, 0, 0, -1};
        case Qt::Key_Down:
            return {W::cursor, 0, 0, 1};
        default:
            break;
        }
    }
    // Alt+arrows step through the history through the buttons' shortcuts; they come here only when
    // the step is refused.
    if (mods == Qt::AltModifier) {
        if (event.key() == Qt::Key_Left) return {W::back};
        if (event.key() == Qt::Key_Right) return {W::forward};
    }
    if (ctrl && !(mods & (Qt::AltModifier | Qt::MetaModifier))) {
        switch (event.key()) {
        case Qt::Key_Z:
            return {shift ? W::forward : W::back};
        case Qt::Key_Y:
            return {shift ? W::none : W::forward};
        case Qt::Key_N:
            return {shift || event.isAutoRepeat() ? W::none : W::newGame};
        default:
            return {};
        }
    }
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
    switch (event.key()) {
    case Qt::Key_Left:
        return {W::left};
    case Qt::Key_Right:
        return {W::right};
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return {repeated(event) ? W::none : W::drop};
    case Qt::Key_F1:
        return {event.isAutoRepeat() ? W::none : W::help};
    case Qt::Key_F11:
        return {event.isAutoRepeat() ? W::none : W::fullScreen};
    case Qt::Key_Escape:
        return {W::leaveFullScreen};
    case Qt::Key_A:
        return {event.isAutoRepeat() ? W::none : W::analysis};
    case Qt::Key_C:
        return {event.isAutoRepeat() || shift ? W::none : W::readColumn};
    case Qt::Key_G:
        return {event.isAutoRepeat() || shift ? W::none : W::readBoard};
    case Qt::Key_S:
        return {event.isAutoRepeat() || shift ? W::none : W::status};
    default:
        break;
    }
    // Shift gives the digits on a French keyboard.
    if (const int column = digitColumn(event)) return {repeated(event) ? W::none : W::dropIn, column};
    return {};
}

} // namespace aligno
