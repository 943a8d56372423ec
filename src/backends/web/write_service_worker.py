"""Writes the page's service worker for the files of this build, tagged with their hash, so
that a new build is a new worker with a cache of its own, and with the hash of each file, so
that the worker keeps none of another build:
write_service_worker.py TEMPLATE TARGET FOLDER FILE..."""
import hashlib
import json
import os
import sys


def main():
    template, target, folder, files = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    digest = hashlib.sha256()
    hashes = {}
    for name in files:
        with open(os.path.join(folder, name), "rb") as file:
            content = file.read()
        digest.update(name.encode() + b"\0" + str(len(content)).encode() + b"\0" + content)
        hashes[name] = hashlib.sha256(content).hexdigest()
    with open(template, encoding="utf-8") as file:
        text = file.read()
    text = text.replace("@BUILD@", digest.hexdigest()[:16])
    text = text.replace("@FILES@", json.dumps(hashes, indent=4))
    with open(target, "w", encoding="utf-8") as file:
        file.write(text)


if __name__ == "__main__":
    main()
