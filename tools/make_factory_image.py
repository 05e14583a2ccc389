#!/usr/bin/env python3
"""Writes the built-in factory settings image "Global_Multi.bin".

The image is the settings-file layout: a 4096-byte global block followed by
128 multis of 8192 bytes, each multi holding four zones of 1952 bytes.
Multi 0 and the user multis 8 to 127 share the default settings; multis 1 to 7
are the factory set-ups built on it. The output is the same on every run.
"""

import struct
import sys

GLOBAL_SIZE = 4096
MULTI_SIZE = 8192
ZONE_SIZE = 1952
ZONE_BASE = 128
MULTIS = 128
KEYS = 88

SWITCH_CONTROLLERS = [29, 80, 81, 82, 83, 85, 86, 87, 88]
KNOB_CONTROLLERS = [71, 73, 72, 79, 14, 17, 18, 3, 9]
SLIDER_CONTROLLERS = [12, 13, 22, 23, 24, 25, 26, 27, 28]

DEFAULT_BUTTONS = [2, 0, 1, 0, 5, 0, 6, 0, 4, 0, 3, 0]
ZONE0_SETTINGS = [0, 0, 0, 0, 0, 2, 0, 87, 1, 127, 0, 2, 0, 2, 0, 0, 127, 0, 64]

FACTORY_NAMES = ["Default 1 Zone", "Split 2 Zones", "Layer 2 Zones", "Layer 3 Zones",
                 "Layer 4 Zones", "Split 2 Layer", "Split 3 Zones", "Chords in Low"]

# Zone bytes 16 to 34 that a factory multi changes: multi -> zone -> {byte: value}.
FACTORY_ZONE_SETTINGS = {
    1: {0: {22: 36}, 1: {18: 33, 21: 2, 23: 35, 34: 76}, 2: {18: 50}, 3: {18: 16}},
    2: {1: {18: 48, 21: 2}, 2: {18: 50}},
    3: {1: {18: 48, 21: 2}, 2: {18: 50, 21: 2}, 3: {18: 80}},
    4: {1: {18: 48, 21: 2}, 2: {18: 50, 21: 2}, 3: {21: 2}},
    5: {0: {22: 36}, 1: {18: 33, 21: 2, 23: 35, 34: 76}, 2: {18: 16, 21: 2, 22: 36}, 3: {18: 80}},
    6: {0: {18: 80, 22: 51, 34: 52}, 1: {18: 0, 21: 2, 22: 24, 23: 50},
        2: {18: 33, 19: 1, 21: 2, 23: 23, 34: 88}, 3: {18: 80}},
    7: {0: {18: 1, 22: 12}, 1: {18: 16, 21: 2, 23: 11}, 3: {18: 80}},
}

# (multi, zone) -> pedals (0 first, 1 second) whose controller byte is 0.
SILENT_PEDALS = {(1, 1): [0, 1], (5, 1): [0, 1], (5, 2): [0], (6, 0): [0], (6, 1): [1], (6, 2): [0, 1]}

# Zones whose continuous controllers are the reduced set.
REDUCED_CONTROLLER_ZONES = {(m, z) for m in (2, 3, 4, 7) for z in (2, 3)} | {(5, 3), (6, 3)}
REDUCED_CONTROLLERS = [[0, 11, 1, 0, 0, 127, 0, 0], [0, 1, 1, 0, 0, 127, 0, 0], [0] * 8, [0] * 8]

CHORD_NOTES = [[45, 55, 60, 64], [46, 55, 60, 64], [47, 59, 62, 67], [36, 60, 64, 67],
               [37, 49, 64, 69], [38, 60, 65, 69], [39, 55, 60, 64], [40, 59, 64, 67],
               [41, 60, 65, 69], [38, 57, 62, 66], [43, 55, 60, 64], [44, 59, 64, 68]]


def header(block, tag, slot):
    block[0:4] = tag
    block[4:8] = struct.pack("<I", 128)
    block[15] = slot


def checksum(block):
    block[8] = sum(block[10:]) & 0xFF


def put(block, offset, values):
    block[offset:offset + len(values)] = bytes(values)


def default_zone(zone_index):
    zone = bytearray(ZONE_SIZE)
    settings = list(ZONE0_SETTINGS)
    if zone_index > 0:
        settings[18 - 16] = [32, 40, 54][zone_index - 1]
        settings[19 - 16] = zone_index
        settings[21 - 16] = 0
    put(zone, 16, settings)

    for i, v in enumerate(SWITCH_CONTROLLERS):
        put(zone, 64 + 8 * i, [0, v, 0, 127, 0, 0, 0, 0])
    put(zone, 144, [1, 64, 0, 127, 0, 0, 0, 0])
    put(zone, 152, [1, 66, 0, 127, 0, 0, 0, 0])
    for i, v in enumerate(KNOB_CONTROLLERS):
        put(zone, 176 + 8 * i, [0, v, 1, 0, 0, 127, 0, 0])
    for i, v in enumerate(SLIDER_CONTROLLERS):
        put(zone, 272 + 8 * i, [0, v, 1, 0, 0, 127, 0, 0])

    controllers = [[0, 7, 0, 127, 0, 127, 0, 0], [0, 11, 1, 0, 0, 127, 0, 0],
                   [0, 1, 0, 0, 0, 127, 0, 0], [0, 1, 0, 0, 0, 127, 0, 0]]
    for i, entry in enumerate(controllers):
        put(zone, 368 + 8 * i, entry)
    if zone_index == 1:
        zone[393] = 4

    for key in range(KEYS):
        put(zone, 544 + 16 * key, [60, 64, 64, 64, 67, 64] + [0, 64] * 5)
    return zone


def factory_zone(multi, zone_index):
    zone = default_zone(zone_index)
    for offset, value in FACTORY_ZONE_SETTINGS.get(multi, {}).get(zone_index, {}).items():
        zone[offset] = value
    for pedal in SILENT_PEDALS.get((multi, zone_index), []):
        zone[144 + 8 * pedal + 1] = 0
    if zone_index == 1:
        zone[393] = 1
    if (multi, zone_index) in REDUCED_CONTROLLER_ZONES:
        for i, entry in enumerate(REDUCED_CONTROLLERS):
            put(zone, 368 + 8 * i, entry)
    if multi == 3 and zone_index == 3:
        put(zone, 416, [1] * KEYS)
    if multi == 7 and zone_index == 1:
        for key, notes in enumerate(CHORD_NOTES):
            zone[416 + key] = 1
            pairs = []
            for note in notes:
                pairs += [note, 100]
            put(zone, 544 + 16 * key, pairs + [0, 64] * 4)
    return zone


def multi_block(index):
    multi = bytearray(MULTI_SIZE)
    header(multi, b"MULT", index)
    name = FACTORY_NAMES[index] if index < len(FACTORY_NAMES) else "Multi%03d" % (index + 1)
    put(multi, 16, name.encode("ascii").ljust(16, b"\0"))
    put(multi, 64, [0, 2, 8, 3, 7, 1, 9, 0, 4, 0, 3, 0] if index == 1 else DEFAULT_BUTTONS)

    is_factory_variant = 1 <= index <= 7
    for z in range(4):
        zone = factory_zone(index, z) if is_factory_variant else default_zone(z)
        header(zone, b"ZONE", index)
        checksum(zone)
        offset = ZONE_BASE + ZONE_SIZE * z
        multi[offset:offset + ZONE_SIZE] = zone
    checksum(multi)
    return multi


def global_block():
    block = bytearray(GLOBAL_SIZE)
    header(block, b"GLB ", 0)
    put(block, 16, [0, 64, 0, 0, 4, 2])
    checksum(block)
    return block


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_factory_image.py <output file>")
    image = global_block() + b"".join(multi_block(i) for i in range(MULTIS))
    assert len(image) == GLOBAL_SIZE + MULTIS * MULTI_SIZE
    with open(sys.argv[1], "wb") as out:
        out.write(image)


if __name__ == "__main__":
    main()
