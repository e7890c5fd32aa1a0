#!/usr/bin/env python3
"""Prints what an independent reader sees in an MP3 file's ID3 tags, as JSON."""
import hashlib
import json
import struct
import sys

from mutagen.id3 import ID3, ID3NoHeaderError


def raw_frames(data):
    """Frame ids and bodies of an ID3v2.3 tag at the start of the file, in file order."""
    if data[:3] != b"ID3":
        return []
    size = 0
    for b in data[6:10]:
        size = (size << 7) | (b & 0x7F)
    pos, end, frames = 10, 10 + size, []
    while pos + 10 <= end:
        frame_id = data[pos:pos + 4]
        if frame_id == b"\0\0\0\0":
            break
        (length,) = struct.unpack(">I", data[pos + 4:pos + 8])
        frames.append((frame_id.decode("latin-1"), data[pos + 10:pos + 10 + length]))
        pos += 10 + length
    return frames


def comment(body):
    encoding, lang, rest = body[0], body[1:4].decode("latin-1"), body[4:]
    if encoding in (1, 2):
        cut = next(i for i in range(0, len(rest) - 1, 2) if rest[i:i + 2] == b"\0\0")
        desc, text = rest[:cut], rest[cut + 2:]
        codec = "utf-16" if encoding == 1 else "utf-16-be"
        if text.endswith(b"\0\0") and len(text) % 2 == 0:
            text = text[:-2]
        return {"encoding": encoding, "lang": lang, "desc": desc.decode(codec) if desc else "",
                "text": text.decode(codec), "bom": text[:2].hex()}
    desc, _, text = rest.partition(b"\0")
    return {"encoding": encoding, "lang": lang, "desc": desc.decode("latin-1"), "text": text.decode("latin-1")}


def main(path):
    with open(path, "rb") as f:
        data = f.read()
    out = {"id3v1": data[-128:-125] == b"TAG", "present": False}
    try:
        tags = ID3(path)
    except ID3NoHeaderError:
        print(json.dumps(out))
        return
    out["present"] = True
    out["version"] = list(tags.version)
    frames = raw_frames(data)
    out["order"] = [frame_id for frame_id, _ in frames]
    out["comments"] = [comment(body) for frame_id, body in frames if frame_id == "COMM"]
    for key in ("TIT2", "TPE1", "TALB"):
        if key in tags:
            out[key] = {"text": list(tags[key].text), "encoding": int(tags[key].encoding)}
    out["pictures"] = [{"mime": p.mime, "type": int(p.type), "desc": p.desc, "encoding": int(p.encoding),
                        "sha1": hashlib.sha1(p.data).hexdigest()} for p in tags.getall("APIC")]
    print(json.dumps(out))


if __name__ == "__main__":
    main(sys.argv[1])
