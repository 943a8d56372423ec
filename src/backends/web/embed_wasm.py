"""Writes the page's compiled show as a script, for a page opened from the disk, which may
not fetch the .wasm file beside it: embed_wasm.py bigdeal.wasm bigdeal.wasm.js"""
import base64
import sys


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, "rb") as wasm:
        encoded = base64.b64encode(wasm.read()).decode("ascii")
    with open(target, "w", encoding="ascii") as script:
        script.write("var Module = {wasmBinary: Uint8Array.from(atob('%s'), "
                     "function (c) { return c.charCodeAt(0); })};\n" % encoded)


if __name__ == "__main__":
    main()
