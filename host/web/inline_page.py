#!/usr/bin/python3
"""Writes the served page from host/web/index.html: every script and style
sheet the page names by a file of one of the folders is put into the page
itself, so that its first frame waits on no request but the program's own
(and the files the program reads).

    inline_page.py PAGE OUTPUT FOLDER...

<script src="NAME"></script> becomes <script>NAME's text</script>, and
<link rel="stylesheet" href="NAME"> becomes <style>NAME's text</style>,
for the first folder that has NAME. Any other reference stays as it is."""

import os
import re
import sys

SCRIPT = re.compile(r'<script src="([^"]+)"></script>')
STYLE = re.compile(r'<link rel="stylesheet" href="([^"]+)">')


def inlined(page, folders):
    def text_of(name, closing):
        for folder in folders:
            path = os.path.join(folder, name)
            if os.path.isfile(path):
                with open(path, encoding='utf-8') as source:
                    text = source.read()
                # Inside the element its closing tag would end it early.
                if closing in text.lower():
                    sys.exit('inline_page.py: %s holds "%s"' % (path, closing))
                return text
        return None

    def script(match):
        text = text_of(match.group(1), '</script')
        if text is not None and '<!--' in text:
            sys.exit('inline_page.py: %s holds "<!--"' % match.group(1))
        return match.group(0) if text is None else '<script>\n' + text.rstrip('\n') + '\n</script>'

    def style(match):
        text = text_of(match.group(1), '</style')
        return match.group(0) if text is None else '<style>\n' + text.rstrip('\n') + '\n</style>'

    return STYLE.sub(style, SCRIPT.sub(script, page))


def main():
    if len(sys.argv) < 4:
        sys.exit('usage: inline_page.py PAGE OUTPUT FOLDER...')
    with open(sys.argv[1], encoding='utf-8') as source:
        page = source.read()
    text = inlined(page, sys.argv[3:])
    with open(sys.argv[2], 'w', encoding='utf-8') as output:
        output.write(text)


if __name__ == '__main__':
    main()
