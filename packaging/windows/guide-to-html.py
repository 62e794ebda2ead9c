#!/usr/bin/python3
"""Writes the user guide as one HTML page for the Windows installer, where a Markdown file has
no program to open it: guide-to-html.py GUIDE.md OUTPUT.html (pictures stay beside it)."""
import sys

import markdown

source, output = sys.argv[1], sys.argv[2]
with open(source, encoding="utf-8") as f:
    text = f.read()
body = markdown.markdown(text, extensions=["tables", "fenced_code", "toc"], output_format="html")
page = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>QUILLBECK user guide</title>
<style>
body { max-width: 52em; margin: 2em auto; padding: 0 1em; font-family: sans-serif; line-height: 1.45;
       background: #10131c; color: #e8e0c8; }
a { color: #7fb0ff; }
code, pre { background: #1d2230; padding: 0 0.2em; }
table { border-collapse: collapse; }
th, td { border: 1px solid #3a4256; padding: 0.2em 0.5em; text-align: left; }
img { max-width: 100%; image-rendering: pixelated; }
</style>
</head>
<body>
""" + body + """
</body>
</html>
"""
with open(output, "w", encoding="utf-8", newline="\n") as f:
    f.write(page)
