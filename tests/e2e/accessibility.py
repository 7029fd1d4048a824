# SPDX-License-Identifier: MIT
# The running voduvi as a screen reader meets it, through AT-SPI: finds the controls by role and
# name, reads what is typed into the upper field, presses Process through its action, reads the
# lower field, decodes a text with a stray character and reads the place the upper field selects
# after the error report, walks every window with the keyboard alone (Tab, the menu bar's Alt, a
# drop-down button's Down), checking that Tab reaches every control that can take the focus; and
# decodes a UTF-8 text and reads it once that code page is chosen in the settings dialog.
# Keys are pressed with xdotool, as a person presses them.
import base64
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PROMPT = 'Введите или откройте текст для шифрования...'
TYPED = 'Hello, Voduvi!'
ENCODED = 'SGVsbG8sIFZvZHV2aSE='
DECODING_PROMPT = 'Введите или откройте текст для дешифрования...'
UTF8_TEXT = 'Привет, мир! Это текст в UTF-8.'
# A web token's part between its dots: URL-safe Base64 without padding, of a UTF-8 text.
TOKEN = 'eyJxIjoi0ZHQu9C60Lg_In0'
TOKEN_TEXT = '{"q":"ёлки?"}'
# A mail header whose subject is an RFC 2047 word in KOI8-R.
SUBJECT = 'Subject: =?koi8-r?B?8NLJ18XUIMnaIPfP0svV1Nk=?='
SUBJECT_TEXT = 'Subject: Привет из Воркуты'
# The stray "!" starts the fourth group of four: it is character 12.
STRAY = 'SGVsbG8sIFZv!HV2aSE='
STRAY_AT = 12

events = []


def fail(message):
    print('FAIL: ' + message, file=sys.stderr)
    sys.exit(1)


def pump():
    """Delivers the events that have arrived from the accessibility bus."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(find, what, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        pump()
        found = find()
        if found:
            return found
        time.sleep(0.1)
    fail('waited in vain for ' + what)


def key(*keys):
    subprocess.run(['xdotool', 'key', '--delay', '60', *keys], check=True)
    time.sleep(0.3)


def descendants(accessible):
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield child
            yield from descendants(child)


def has(accessible, state):
    return accessible.getState().contains(state)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == 'voduvi':
            return app
    return None


def window(title):
    """The program's window of this title, once it is on screen."""
    def find():
        app = application()
        for child in (app.getChildAtIndex(i) for i in range(app.childCount)) if app else ():
            if child.name == title and has(child, pyatspi.STATE_SHOWING):
                return child
        return None
    return wait_for(find, 'the window "%s"' % title)


def control(root, role, name):
    for accessible in descendants(root):
        if accessible.getRole() == role and accessible.name == name and has(accessible, pyatspi.STATE_SHOWING):
            return accessible
    fail('no %s "%s" in "%s"' % (pyatspi.Role(role).value_nick, name, root.name))


def focused(root):
    """The focused control. A text field's frame counts as focused while its text is, so the
    deepest focused object is the one."""
    found = None
    for accessible in descendants(root):
        if has(accessible, pyatspi.STATE_FOCUSED) and accessible.getRole() != pyatspi.ROLE_MENU_BAR:
            found = accessible
    return found


def describe(accessible):
    return '%s "%s"' % (accessible.getRoleName(), accessible.name) if accessible else 'nothing'


def tab_stops(root):
    """What Tab must reach: every control shown, enabled and able to take the focus. A text
    field's frame hands the focus to the text inside it, so the frame is not a stop of its own."""
    return sorted(describe(a) for a in descendants(root)
                  if all(has(a, s) for s in (pyatspi.STATE_FOCUSABLE, pyatspi.STATE_SENSITIVE, pyatspi.STATE_SHOWING))
                  and a.getRole() != pyatspi.ROLE_FILLER)


def walk_with_tab(root):
    """Tab after Tab from the focused control until the focus comes back to it."""
    start = wait_for(lambda: focused(root), 'a focused control in "%s"' % root.name)
    walked = [describe(start)]
    for _ in range(40):
        key('Tab')
        now = wait_for(lambda: focused(root), 'the focus in "%s"' % root.name)
        if describe(now) == walked[0]:
            break
        walked.append(describe(now))
    expected = tab_stops(root)
    if sorted(walked) != expected:
        fail('Tab in "%s" went %s; the controls are %s' % (root.name, walked, expected))
    print('Tab in "%s": %s' % (root.name, ' -> '.join(walked)))
    return walked


def tab_to(root, role, name):
    for _ in range(40):
        now = focused(root)
        if now is not None and now.getRole() == role and now.name == name:
            return now
        key('Tab')
    fail('Tab never reached %s "%s"' % (pyatspi.Role(role).value_nick, name))


def text_of(field):
    return field.queryText().getText(0, -1)


def on_event(event):
    events.append((event.type, event.source.name if event.source else '', event.any_data))


def mode_chooser():
    chooser = window('Выберите режим работы')
    if chooser.getRole() != pyatspi.ROLE_DIALOG:
        fail('the mode chooser is a %s, not a dialog' % chooser.getRoleName())
    encryption = control(chooser, pyatspi.ROLE_RADIO_BUTTON, 'Шифрование')
    if not has(encryption, pyatspi.STATE_FOCUSED):
        fail('the mode chooser opens with the focus on %s' % describe(focused(chooser)))
    key('space')
    if not has(encryption, pyatspi.STATE_CHECKED):
        fail('Space did not choose "Шифрование"')
    walk_with_tab(chooser)
    tab_to(chooser, pyatspi.ROLE_PUSH_BUTTON, 'Начать работу')
    key('space')


def fields_and_process(main):
    # The mode's hidden flag RB is no control for the user.
    offered = [describe(a) for a in descendants(main) if a.name == 'RB']
    if offered:
        fail('the main window offers its hidden flag: %s' % offered)
    upper = control(main, pyatspi.ROLE_TEXT, PROMPT)
    lower = control(main, pyatspi.ROLE_TEXT, 'Нижнее поле')
    for field in (upper, lower):
        if not (has(field, pyatspi.STATE_EDITABLE) and has(field, pyatspi.STATE_MULTI_LINE)):
            fail('%s is not editable multi-line text' % describe(field))
    tab_to(main, pyatspi.ROLE_TEXT, PROMPT)
    pyatspi.Registry.registerEventListener(on_event, 'object:text-changed', 'object:text-caret-moved')
    subprocess.run(['xdotool', 'type', '--delay', '30', TYPED], check=True)
    wait_for(lambda: text_of(upper) == TYPED, 'the typed text in the upper field (it reads "%s")' % text_of(upper))
    caret = upper.queryText().caretOffset
    if caret != len(TYPED):
        fail('the caret of the upper field is at %d, after typing %d characters' % (caret, len(TYPED)))
    inserted = ''.join(data for kind, source, data in events
                       if kind.startswith('object:text-changed:insert') and source == PROMPT)
    if inserted != TYPED:
        fail('the upper field reported "%s" as inserted, typed was "%s"' % (inserted, TYPED))
    if not any(kind == 'object:text-caret-moved' and source == PROMPT for kind, source, _ in events):
        fail('the upper field reported no caret move')
    print('upper field reads "%s", caret at %d; it reported the insertions and caret moves' % (TYPED, caret))

    process = control(main, pyatspi.ROLE_PUSH_BUTTON, 'Шифровать')
    action = process.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if 'Press' not in names:
        fail('Process has no Press action, only %s' % names)
    action.doAction(names.index('Press'))
    wait_for(lambda: text_of(lower) == ENCODED, 'the result in the lower field (it reads "%s")' % text_of(lower))
    print('Process pressed through its action; lower field reads "%s"' % ENCODED)
    pyatspi.Registry.deregisterEventListener(on_event, 'object:text-changed', 'object:text-caret-moved')


def secondary_window(main, title, open_it):
    open_it()
    dialog = window(title)
    walked = walk_with_tab(dialog)
    close = control(dialog, pyatspi.ROLE_PUSH_BUTTON, 'Закрыть')
    tab_to(dialog, pyatspi.ROLE_PUSH_BUTTON, 'Закрыть')
    key('space')
    wait_for(lambda: not has(dialog, pyatspi.STATE_SHOWING), 'the window "%s" to close' % title)
    wait_for(lambda: focused(main), 'the focus back in the main window')
    return walked, close


def open_settings():
    """Alt takes the menu bar to "Файл", Down opens it; from its top, Up wraps to "Выход" and then
    reaches "Настройки", which Return opens."""
    key('alt')
    key('Down')
    key('Up', 'Up')
    item = focused(application())
    if describe(item) != 'menu item "Настройки"':
        fail('Alt, Down, Up, Up reached %s instead of "Настройки"' % describe(item))
    key('Return')


def close_settings(dialog):
    tab_to(dialog, pyatspi.ROLE_PUSH_BUTTON, 'Закрыть')
    key('space')
    wait_for(lambda: not has(dialog, pyatspi.STATE_SHOWING), 'the settings dialog to close')


def type_into_upper_field(main, text, what):
    upper = control(main, pyatspi.ROLE_TEXT, DECODING_PROMPT)
    tab_to(main, pyatspi.ROLE_TEXT, DECODING_PROMPT)
    key('ctrl+a')
    subprocess.run(['xdotool', 'type', '--delay', '30', text], check=True)
    wait_for(lambda: text_of(upper) == text, '%s in the upper field (it reads "%s")' % (what, text_of(upper)))


def press_decode(main):
    process = control(main, pyatspi.ROLE_PUSH_BUTTON, 'Дешифровать').queryAction()
    process.doAction([process.getName(i) for i in range(process.nActions)].index('Press'))


def settings_from_the_menu_bar(main):
    secondary_window(main, 'Настройки', open_settings)


def about_from_the_toolbar(main):
    def open_about():
        tab_to(main, pyatspi.ROLE_PUSH_BUTTON, 'О программе...')
        key('space')
    walked, _ = secondary_window(main, 'О программе Voduvi', open_about)
    if walked[0] != 'push button "Закрыть"':
        fail('the about window opens with the focus on %s, not its close button' % walked[0])


def work_mode_from_the_toolbar(main):
    # The work menu drops down from its toolbar button; its items are "Шифрование", a separator
    # and "Дешифрование".
    tab_to(main, pyatspi.ROLE_PUSH_BUTTON, 'Режим работы')
    key('Down')
    key('Down', 'Down', 'Return')
    control(main, pyatspi.ROLE_PUSH_BUTTON, 'Дешифровать')
    print('the work menu switched to decryption from the keyboard')


def decoding_error_selects_the_place(main):
    """In the decryption mode: a text with a stray character, Process pressed through its action,
    the error report dismissed with Enter; then the upper field has the stray character selected,
    the caret before it, and has told so."""
    upper = control(main, pyatspi.ROLE_TEXT, DECODING_PROMPT)
    type_into_upper_field(main, STRAY, 'the typed text')
    events.clear()
    pyatspi.Registry.registerEventListener(on_event, 'object:text-selection-changed')
    press_decode(main)
    report = window('Voduvi')
    if not any(a.name == 'Invalid character in DecodeToStream.' for a in descendants(report)):
        fail('the error report says %s' % [a.name for a in descendants(report) if a.name])
    key('Return')
    wait_for(lambda: not has(report, pyatspi.STATE_SHOWING), 'the error report to close')
    text = upper.queryText()
    wait_for(lambda: text.getNSelections() == 1, 'a selection in the upper field')
    selection = tuple(text.getSelection(0))
    if selection != (STRAY_AT, STRAY_AT + 1) or text.caretOffset != STRAY_AT:
        fail('the upper field selects %s with the caret at %d, not (%d, %d) with the caret at %d'
             % (selection, text.caretOffset, STRAY_AT, STRAY_AT + 1, STRAY_AT))
    if not has(upper, pyatspi.STATE_FOCUSED):
        fail('the upper field does not have the focus after the report, %s has' % describe(focused(main)))
    wait_for(lambda: any(kind == 'object:text-selection-changed' and source == DECODING_PROMPT
                         for kind, source, _ in events), 'the upper field to report its selection')
    pyatspi.Registry.deregisterEventListener(on_event, 'object:text-selection-changed')
    print('after the error report the upper field selects %s, caret at %d, and reported it' % (selection, STRAY_AT))


def code_page_from_the_settings(main):
    """Decodes the Base64 of a UTF-8 text, which shows as Windows-1251 first; choosing UTF-8 in
    the settings dialog by keyboard shows the same bytes as the text they are, counted in
    characters, not bytes."""
    lower = control(main, pyatspi.ROLE_TEXT, 'Нижнее поле')
    type_into_upper_field(main, base64.b64encode(UTF8_TEXT.encode('utf-8')).decode('ascii'), 'the Base64 text')
    press_decode(main)
    as_windows1251 = UTF8_TEXT.encode('utf-8').decode('cp1251')
    wait_for(lambda: text_of(lower) == as_windows1251, 'the Windows-1251 reading (it reads "%s")' % text_of(lower))

    open_settings()
    dialog = window('Настройки')
    tab_to(dialog, pyatspi.ROLE_COMBO_BOX, 'Кодировка текста:')
    key('Down')
    close_settings(dialog)
    wait_for(lambda: text_of(lower) == UTF8_TEXT, '"%s" in the lower field (it reads "%s")' % (UTF8_TEXT, text_of(lower)))
    count = lower.queryText().characterCount
    if count != len(UTF8_TEXT):
        fail('the lower field counts %d characters, not %d' % (count, len(UTF8_TEXT)))
    print('the decoded bytes read "%s" once UTF-8 was chosen by keyboard' % UTF8_TEXT)


def url_base64_from_the_settings(main):
    """A web token, which the described Base64 refuses ("-" and "_", no "="), decodes once "URL
    (-_), без «=»" is chosen in the settings dialog by keyboard; the lower field reads its text
    (UTF-8 is chosen by then)."""
    lower = control(main, pyatspi.ROLE_TEXT, 'Нижнее поле')
    type_into_upper_field(main, TOKEN, 'the token')

    open_settings()
    dialog = window('Настройки')
    tab_to(dialog, pyatspi.ROLE_COMBO_BOX, 'Base64:')
    key('Down', 'Down', 'Down')
    close_settings(dialog)
    press_decode(main)
    wait_for(lambda: text_of(lower) == TOKEN_TEXT, '"%s" in the lower field (it reads "%s")' % (TOKEN_TEXT, text_of(lower)))
    print('the web token decoded to "%s" with the URL-safe Base64 chosen by keyboard' % TOKEN_TEXT)


def mail_headers_from_the_settings(main):
    """With "Раскрывать заголовки писем (=?…?=)" turned on by keyboard, decoding opens a header's
    KOI8-R word into the field's code page (UTF-8 by then) and leaves the header name as it is."""
    lower = control(main, pyatspi.ROLE_TEXT, 'Нижнее поле')
    type_into_upper_field(main, SUBJECT, 'the header')

    open_settings()
    dialog = window('Настройки')
    box = control(dialog, pyatspi.ROLE_CHECK_BOX, 'Раскрывать заголовки писем (=?…?=)')
    tab_to(dialog, pyatspi.ROLE_CHECK_BOX, 'Раскрывать заголовки писем (=?…?=)')
    key('space')
    wait_for(lambda: has(box, pyatspi.STATE_CHECKED), 'the check box to be checked')
    close_settings(dialog)
    press_decode(main)
    wait_for(lambda: text_of(lower) == SUBJECT_TEXT,
             '"%s" in the lower field (it reads "%s")' % (SUBJECT_TEXT, text_of(lower)))
    print('the mail header read "%s" with its words opened by the check box' % SUBJECT_TEXT)


def main():
    mode_chooser()
    main_window = window('Voduvi - En')
    if main_window.getRole() != pyatspi.ROLE_FRAME:
        fail('the main window is a %s, not a frame' % main_window.getRoleName())
    walk_with_tab(main_window)
    fields_and_process(main_window)
    walk_with_tab(main_window)  # with text, Process and the save buttons join in
    settings_from_the_menu_bar(main_window)
    about_from_the_toolbar(main_window)
    work_mode_from_the_toolbar(main_window)
    decoding_error_selects_the_place(main_window)
    code_page_from_the_settings(main_window)
    url_base64_from_the_settings(main_window)
    mail_headers_from_the_settings(main_window)


main()
