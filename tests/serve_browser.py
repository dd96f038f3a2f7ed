#!/usr/bin/env python3
"""The page of quendorak serve in headless Chromium: a pupil joins with the
class code, gets the completion of a keyword, types a program, sees it highlighted, the
hover of a keyword, the C and a warning, applies its fix, runs it, types its
input into the terminal and reads the output, stops an endless loop, reloads
and finds the program, logs out and joins again with the rejoin code shown on
its first join; the teacher logs in, sees the program, gives the pupil a new
rejoin code and logs out. With --screenshot
FILE, the pupil's page is saved there.

usage: serve_browser.py QUENDORAK_SERVE [--screenshot FILE]"""
import os
import socket
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

CODE, TEACHER = 'CLASSE-77', 'PROF-CODE-99'
PROGRAM = ('GDebut\n'
           'GEntier n;\n'
           'GAffiche("Nombre ? ");\n'
           'GPrend("[%entier]", &n);\n'
           'GAffiche("double : [%entier]", n * 2);\n'
           'GRevenirLigne\n'
           'GRetourne [finIncorrect];\n'
           'GFin\n')


def type_program(content, text):
    # As a pupil types: the brackets CodeMirror closes are typed over, and
    # Escape closes the completion list before each Enter.
    for line in text.splitlines():
        content.send_keys(line, Keys.ESCAPE, Keys.ENTER)


def shown(element_id):
    # Whether the element is displayed, asked again while the page reloads.
    def check(driver):
        try:
            return driver.find_element(By.ID, element_id).is_displayed()
        except StaleElementReferenceException:
            return False
    return check


# Completion and hover come from the server's language features; the
# highlighting from the editor language written from the rule table.
def see_completion(wait, content):
    content.send_keys('G')
    wait.until(lambda d: 'GAffiche' in d.find_element(By.CSS_SELECTOR, '.cm-tooltip-autocomplete').text)
    content.send_keys(Keys.ESCAPE, Keys.BACKSPACE)
    # A marker: the "]" CodeMirror closed is taken in, not doubled.
    content.send_keys('[s')
    wait.until(lambda d: '[si]' in d.find_element(By.CSS_SELECTOR, '.cm-tooltip-autocomplete').text)
    content.send_keys(Keys.ENTER)
    wait.until(lambda d: content.text == '[si]')
    content.send_keys(Keys.CONTROL, 'a')
    content.send_keys(Keys.DELETE)


def see_hover(driver, wait):
    keyword = driver.find_element(By.XPATH, "//div[@id='editor']//span[@class='qdk-keyword' and text()='GAffiche']")
    ActionChains(driver).move_to_element(keyword).perform()
    wait.until(lambda d: 'printf' in d.find_element(By.CSS_SELECTOR, '.cm-tooltip-hover').text)
    # The same from the keyboard: Ctrl+K Ctrl+I at the cursor, Escape hides it.
    ActionChains(driver).move_to_element(driver.find_element(By.ID, 'preview')).perform()
    content = driver.find_element(By.CSS_SELECTOR, '#editor .cm-content')
    content.send_keys(Keys.CONTROL, Keys.HOME)
    ActionChains(driver).key_down(Keys.CONTROL).send_keys('k').send_keys('i').key_up(Keys.CONTROL).perform()
    keyboard_hover = lambda d: [t.text for t in d.find_elements(By.CSS_SELECTOR, '.cm-tooltip')]
    wait.until(lambda d: any('GDebut' in t for t in keyboard_hover(d)))
    content.send_keys(Keys.ESCAPE)
    wait.until(lambda d: not any('GDebut' in t for t in keyboard_hover(d)))


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def main():
    server_program = sys.argv[1]
    shot = sys.argv[sys.argv.index('--screenshot') + 1] if '--screenshot' in sys.argv else None
    data = tempfile.mkdtemp(prefix='serve-browser-')
    port = free_port()
    server = subprocess.Popen([server_program, '--listen', f'127.0.0.1:{port}', '--data', data,
                               '--code', CODE, '--teacher-code', TEACHER], stderr=subprocess.PIPE, text=True)
    try:
        line = server.stderr.readline()
        assert 'http://127.0.0.1:' in line, line
        drive(port, shot)
    finally:
        server.terminate()
        server.wait(10)


def drive(port, shot):
    options = webdriver.ChromeOptions()
    for a in ('--headless=new', '--no-sandbox', '--disable-gpu', '--window-size=1280,800', '--lang=fr-FR'):
        options.add_argument(a)
    options.add_experimental_option('prefs', {'intl.accept_languages': 'fr-FR,fr'})
    options.binary_location = '/usr/bin/chromium'
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    driver = webdriver.Chrome(service=Service(executable_path='/usr/bin/chromedriver'), options=options)
    wait = WebDriverWait(driver, 30)
    base = f'http://127.0.0.1:{port}'
    try:
        driver.get(base + '/')
        wait.until(lambda d: d.find_element(By.ID, 'join-name').is_displayed())
        # The page loads with nothing missing (no icon asked for in vain).
        failed = [e['message'] for e in driver.get_log('browser') if e['level'] == 'SEVERE']
        assert not failed, failed
        driver.find_element(By.ID, 'join-name').send_keys('Zoé')
        driver.find_element(By.ID, 'join-code').send_keys('MAUVAIS')
        driver.find_element(By.ID, 'join-code').send_keys(Keys.ENTER)
        wait.until(lambda d: d.find_element(By.ID, 'join-error').text != '')
        driver.find_element(By.ID, 'join-code').clear()
        driver.find_element(By.ID, 'join-code').send_keys(CODE + Keys.ENTER)
        wait.until(lambda d: d.find_element(By.ID, 'work').is_displayed())
        assert driver.find_element(By.ID, 'run').text == 'Exécuter', 'French page'
        # The first join shows the pupil's rejoin code, once, to write down.
        wait.until(shown('rejoin-code'))
        assert 'notez-le' in driver.find_element(By.ID, 'rejoin-note').text
        rejoin = driver.find_element(By.ID, 'rejoin-code').text
        assert len(rejoin) == 9 and rejoin[4] == '-', rejoin
        driver.find_element(By.ID, 'rejoin-noted').click()

        content = driver.find_element(By.CSS_SELECTOR, '#editor .cm-content')
        content.click()
        see_completion(wait, content)
        type_program(content, PROGRAM)
        wait.until(lambda d: 'printf' in d.find_element(By.ID, 'preview').text)
        see_hover(driver, wait)
        wait.until(lambda d: 'finIncorrect' in d.find_element(By.ID, 'problems').text)
        driver.find_element(By.CSS_SELECTOR, '#problems li button:not(.link)').click()  # the fix
        wait.until(lambda d: 'finIncorrect' not in d.find_element(By.ID, 'problems').text)
        assert '[finInorrect]' in content.text

        driver.find_element(By.ID, 'run').click()
        terminal = lambda d: d.find_element(By.CSS_SELECTOR, '#terminal .xterm-rows').text
        wait.until(lambda d: 'Nombre ?' in terminal(d))
        driver.switch_to.active_element.send_keys('21' + Keys.ENTER)
        wait.until(lambda d: 'double : 42' in terminal(d))
        wait.until(lambda d: not d.find_element(By.ID, 'run').get_attribute('disabled'))
        if shot:
            driver.save_screenshot(shot)

        # The flowchart of the program; then one step, which adds a row to
        # the trace table, and Stop.
        driver.find_element(By.ID, 'tab-flowchart').click()
        wait.until(lambda d: d.find_elements(By.CSS_SELECTOR, '#panel-flowchart svg g.node[tabindex]'))
        step = driver.find_element(By.ID, 'step-step')
        step.click()
        wait.until(lambda d: 'Pas à pas : ligne 3' in d.find_element(By.ID, 'status').text)
        for key, label in (('in', 'Entrer'), ('out', 'Sortir')):  # into and out of a function
            button = driver.find_element(By.ID, 'step-' + key)
            assert button.text == label and button.is_enabled(), (button.text, button.is_enabled())
        rows = lambda d: len(d.find_elements(By.CSS_SELECTOR, '#panel-step tr.row'))
        assert rows(driver) == 0
        driver.switch_to.active_element.send_keys(Keys.F10)
        wait.until(lambda d: rows(d) == 1)
        wait.until(lambda d: d.find_elements(By.CSS_SELECTOR, '#editor .qdk-step-line'))
        # The next line reads the keyboard: typed into the terminal (F6).
        driver.switch_to.active_element.send_keys(Keys.F10)
        wait.until(lambda d: 'attend peut-être' in d.find_element(By.ID, 'status').text)
        driver.switch_to.active_element.send_keys(Keys.F6)
        driver.switch_to.active_element.send_keys('21' + Keys.ENTER)
        wait.until(lambda d: rows(d) == 2)
        last_row = driver.find_elements(By.CSS_SELECTOR, '#panel-step tr.row')[-1].text
        assert '21' in last_row, last_row
        driver.find_element(By.ID, 'stop').click()
        wait.until(lambda d: d.find_element(By.ID, 'status').text == 'Pas à pas arrêté')
        assert not driver.find_element(By.ID, 'step-in').is_enabled()
        driver.find_element(By.ID, 'tab-c').click()

        content.send_keys(Keys.CONTROL, 'a')
        content.send_keys(Keys.DELETE)
        type_program(content, 'GDebut\nGTantQue (1) { }\nGFin\n')
        content.send_keys(Keys.F5)
        wait.until(lambda d: d.find_element(By.ID, 'stop').get_attribute('disabled') is None)
        time.sleep(0.5)  # the loop has started: the status says so
        driver.find_element(By.ID, 'stop').click()
        wait.until(lambda d: d.find_element(By.ID, 'status').text == 'Arrêté')

        time.sleep(1.5)  # past the autosave's delay
        driver.refresh()
        wait.until(lambda d: 'GTantQue' in d.find_element(By.CSS_SELECTOR, '#editor .cm-content').text)

        # A file that is no program (an image) is not opened: the program
        # stays, and the status says why.
        image = os.path.join(tempfile.mkdtemp(prefix='serve-browser-'), 'photo.png')
        with open(image, 'wb') as f:
            f.write(b'\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR' + bytes(range(256)) * 40)
        driver.find_element(By.ID, 'upload').send_keys(image)
        wait.until(lambda d: 'photo.png n’est pas ouvert' in d.find_element(By.ID, 'status').text)
        assert 'GTantQue' in driver.find_element(By.CSS_SELECTOR, '#editor .cm-content').text

        # Logging out at once after typing goes back to the join form; joining
        # again finds the program with what was typed last.
        content = driver.find_element(By.CSS_SELECTOR, '#editor .cm-content')
        content.send_keys(Keys.CONTROL, Keys.END)
        content.send_keys('/* tapé juste avant */')
        driver.find_element(By.ID, 'logout').click()
        wait.until(shown('join-name'))
        driver.find_element(By.ID, 'join-name').send_keys('Zoé')
        driver.find_element(By.ID, 'join-code').send_keys(CODE + Keys.ENTER)
        # The name is claimed: without its rejoin code, no way in.
        wait.until(lambda d: 'code personnel' in d.find_element(By.ID, 'join-error').text)
        assert not driver.find_element(By.ID, 'work').is_displayed()
        driver.find_element(By.ID, 'join-rejoin').send_keys(rejoin.lower() + Keys.ENTER)
        wait.until(lambda d: 'tapé juste avant' in d.find_element(By.CSS_SELECTOR, '#editor .cm-content').text)
        assert not driver.find_elements(By.ID, 'rejoin-note'), 'the code is shown only once'

        driver.get(base + '/teacher')
        wait.until(lambda d: d.find_element(By.ID, 'login-code').is_displayed())
        driver.find_element(By.ID, 'login-code').send_keys(TEACHER + Keys.ENTER)
        wait.until(lambda d: 'Zoé' in d.find_element(By.ID, 'pupils').text)
        driver.find_element(By.CSS_SELECTOR, '#pupils button.link').click()
        wait.until(lambda d: 'GTantQue' in d.find_element(By.ID, 'program').text)
        # The teacher gives Zoé a new code (she lost hers).
        driver.find_element(By.CSS_SELECTOR, '#pupils button:not(.link)').click()
        wait.until(shown('rejoin-code'))
        assert 'Zoé' in driver.find_element(By.ID, 'rejoin-note').text
        assert driver.find_element(By.ID, 'rejoin-code').text not in ('', rejoin)
        driver.find_element(By.ID, 'teacher-logout').click()
        wait.until(shown('login-code'))
        print('ok: the page joined, converted, ran, stopped, kept the program, rejoined with its code, and the teacher saw it')
    except Exception:
        driver.save_screenshot(os.path.join(tempfile.gettempdir(), 'serve-browser-failure.png'))
        raise
    finally:
        driver.quit()


if __name__ == '__main__':
    main()
