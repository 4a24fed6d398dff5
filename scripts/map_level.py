#!/usr/bin/env python3
# Writes a level scene from its map: content/maps/<Scene>.md, a Markdown page whose tables place the
# level's objects one row each (a template, a name, a position, a turn, an id, overrides), lay its ground
# and change what it takes from a base level (the services, the screen canvas, the lesson, the camera).
# The format is in docs/levels.md.
#
#   python3 scripts/map_level.py            writes every map's scene (content/scenes/<Scene>.json)
#   python3 scripts/map_level.py MAP...     writes those maps' scenes
#   python3 scripts/map_level.py --check    writes nothing; fails when a scene differs from its map (CI)
#
# A mistake in a map is reported as `map-file:line: message` and nothing is written.
import copy
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
CONTENT = os.path.join(ROOT, 'content')
# Kinds of row that are not templates: a bare object (a folder, a sector, a marker point), and an object
# of the base level taken as it is and moved.
BARE_KINDS = ('folder', 'point')
BASE_KIND = 'base'


class MapError(Exception):
    pass


class Row:
    def __init__(self, path, line, cells):
        self.path, self.line, self.cells = path, line, cells

    def where(self):
        return '%s:%d' % (os.path.relpath(self.path, ROOT), self.line)

    def fail(self, message):
        raise MapError('%s: %s' % (self.where(), message))

    def get(self, column, default=''):
        return self.cells.get(column, default)

    def number(self, column, default=0.0):
        text = self.get(column)
        if text == '':
            return tidy(default)
        try:
            return tidy(float(text))
        except ValueError:
            self.fail('%s: expected a number, got "%s"' % (column, text))


def tidy(value):
    """Whole numbers are written without a decimal point, as the hand-written levels have them."""
    if isinstance(value, float) and value.is_integer():
        return int(value)
    return value


def cell_text(text):
    text = text.strip()
    if len(text) >= 2 and text[0] == '`' and text[-1] == '`':
        text = text[1:-1].strip()
    return text


def read_map(path):
    """The map's tables by section: {section title: [Row, ...]}; prose between them is for people."""
    sections, title, header, lines = {}, None, None, open(path, encoding='utf-8').read().split('\n')
    for number, line in enumerate(lines, 1):
        stripped = line.strip()
        if stripped.startswith('## '):
            title, header = stripped[3:].strip().lower(), None
            sections.setdefault(title, [])
            continue
        if not stripped.startswith('|'):
            header = None
            continue
        cells = [c for c in stripped.strip('|').split('|')]
        if header is None:
            header = [cell_text(c).lower() for c in cells]
            continue
        if all(set(c.strip()) <= set('-: ') for c in cells):
            continue  # the line under the header
        if title is None:
            raise MapError('%s:%d: a table before the first "## " section' % (os.path.relpath(path, ROOT), number))
        if len(cells) != len(header):
            raise MapError('%s:%d: %d cells in a table of %d columns' %
                           (os.path.relpath(path, ROOT), number, len(cells), len(header)))
        sections[title].append(Row(path, number, dict(zip(header, (cell_text(c) for c in cells)))))
    return sections


def parse_value(text):
    try:
        return tidy(json.loads(text))
    except ValueError:
        return text


def parse_changes(row, text):
    """`Comp.field = value; Child/Path:Comp.field = value` as [(component key, field, value)]."""
    changes = []
    for part in text.split(';'):
        part = part.strip()
        if not part:
            continue
        if '=' not in part:
            row.fail('override "%s": expected Component.field = value' % part)
        key, value = (s.strip() for s in part.split('=', 1))
        if '.' not in key:
            row.fail('override "%s": expected Component.field = value' % part)
        component, field = key.rsplit('.', 1)
        changes.append((component, field, parse_value(value)))
    return changes


def load_template(row, name):
    path = os.path.join(CONTENT, 'templates', name + '.json')
    if not os.path.isfile(path):
        row.fail('no template "%s" (content/templates/%s.json)' % (name, name))
    return json.load(open(path, encoding='utf-8'))


def id_component(row, template_name, template):
    owners = [c['type'] for c in template.get('components', []) if 'id' in c]
    if len(owners) != 1:
        row.fail('template "%s" has %s components with an id; name the one in the overrides (Type.id = ...)' %
                 (template_name, len(owners) or 'no'))
    return owners[0]


def place(row, obj):
    obj['position'] = [row.number('x'), row.number('y'), row.number('z')]
    turn = row.number('turn')
    if turn:
        obj['rotation'] = [0, turn, 0]
    else:
        obj.pop('rotation', None)
    if row.get('scale'):
        s = row.number('scale')
        obj['scale'] = [s, s, s]


def change_components(row, obj, changes):
    """Applies changes to a described object: a template copy gains overrides, a plain one its components."""
    for component, field, value in changes:
        if 'template' in obj:
            obj.setdefault('overrides', {}).setdefault(component, {})[field] = value
            continue
        if ':' in component:
            row.fail('"%s": a child path is for overrides of a template copy' % component)
        comps = obj.setdefault('components', [])
        target = next((c for c in comps if c.get('type') == component), None)
        if target is None:
            target = {'type': component}
            comps.append(target)
        target[field] = value


def find_path(objects, path):
    node, children = None, objects
    for name in path.split('/'):
        node = next((o for o in children if o.get('name') == name), None)
        if node is None:
            return None
        children = node.get('children', [])
    return node


def build_object(row, base):
    kind, name = row.get('template'), row.get('name')
    if not kind:
        row.fail('no template (a template name, "folder", "point" or "base")')
    if not name:
        row.fail('no name')
    if '/' in name:
        row.fail('a name may not hold "/" (it would read as a path)')
    changes = parse_changes(row, row.get('overrides'))
    if kind in BARE_KINDS:
        obj = {'name': name}
    elif kind == BASE_KIND:
        path = '/'.join(p for p in (row.get('folder'), name) if p)
        found = find_path(base['objects'], path)
        if found is None:
            row.fail('the base level has no object "%s"' % path)
        obj = copy.deepcopy(found)
    else:
        template = load_template(row, kind)
        obj = {'template': kind, 'name': name}
        if row.get('id'):
            changes.insert(0, (id_component(row, kind, template), 'id', row.get('id')))
    if row.get('id') and kind in BARE_KINDS + (BASE_KIND,):
        row.fail('an id is for template copies; give a %s row its id in the overrides' % kind)
    place(row, obj)
    change_components(row, obj, changes)
    return obj


def ground(rows):
    shapes = []
    for row in rows:
        shape = {'kind': row.get('shape') or 'Plane', 'color': row.get('color'),
                 'offset': [row.number('x'), tidy(round(0.005 * len(shapes), 3)), row.number('z')],
                 'size': [row.number('width'), 1, row.number('depth')]}
        if not shape['color']:
            row.fail('no color')
        if row.number('turn'):
            shape['rotation'] = [0, row.number('turn'), 0]
        shapes.append(shape)
    # The first row is the whole ground: what is walked on and what a tap on the ground hits.
    first = shapes[0]
    return {'name': 'Terrain', 'components': [
        {'type': 'BoxCollider', 'center': [first['offset'][0], -0.05, first['offset'][2]],
         'size': [first['size'][0], 0.1, first['size'][2]]},
        {'type': 'ShapeRenderer', 'shapes': shapes, 'castShadows': False}]}


def build_scene(map_path):
    sections = read_map(map_path)
    settings = {r.get('setting'): r for r in sections.get('settings', [])}
    for key in ('scene', 'base'):
        if key not in settings:
            raise MapError('%s: the Settings table has no "%s" row' % (os.path.relpath(map_path, ROOT), key))
    scene_name, base_name = settings['scene'].get('value'), settings['base'].get('value')
    base_path = os.path.join(CONTENT, 'scenes', base_name + '.json')
    if not os.path.isfile(base_path):
        settings['base'].fail('no base level content/scenes/%s.json' % base_name)
    base = json.load(open(base_path, encoding='utf-8'))

    # The placed objects, as a tree of folders by path.
    roots, order, ids, paths = {}, [], {}, {}
    for row in sections.get('placements', []):
        folder = row.get('folder')
        obj = build_object(row, base)
        path = '/'.join(p for p in (folder, obj['name']) if p)
        if path in paths:
            row.fail('"%s" is placed twice (first at line %d): references by path would be ambiguous' %
                     (path, paths[path].line))
        paths[path] = row
        if row.get('id'):
            if row.get('id') in ids:
                row.fail('id "%s" is given twice (first at line %d)' % (row.get('id'), ids[row.get('id')].line))
            ids[row.get('id')] = row
        if not folder:
            existing = roots.get(obj['name'])
            if existing is not None:  # declared after its contents: keep them
                obj['children'] = existing.get('children', []) + obj.get('children', [])
            else:
                order.append(obj['name'])
            roots[obj['name']] = obj
            continue
        parts = folder.split('/')
        if parts[0] not in roots:
            roots[parts[0]] = {'name': parts[0]}
            order.append(parts[0])
        parent = roots[parts[0]]
        for name in parts[1:]:
            children = parent.setdefault('children', [])
            nxt = next((c for c in children if c.get('name') == name), None)
            if nxt is None:
                nxt = {'name': name}
                children.append(nxt)
            parent = nxt
        children = parent.setdefault('children', [])
        declared = next((c for c in children if c.get('name') == obj['name']), None)
        if declared is not None:  # a folder named before its row: the row's fields, its children kept
            obj['children'] = declared.get('children', []) + obj.get('children', [])
            children[children.index(declared)] = obj
        else:
            children.append(obj)

    if sections.get('ground'):
        roots['Terrain'] = ground(sections['ground'])
        if 'Terrain' not in order:
            order.insert(0, 'Terrain')

    objects, used = [], set()
    for o in base['objects']:
        name = o.get('name')
        if name in roots:
            objects.append(roots[name])
            used.add(name)
        else:
            objects.append(copy.deepcopy(o))
    objects += [roots[n] for n in order if n not in used]

    for row in sections.get('changes to the base', []):
        target = find_path(objects, row.get('object'))
        if target is None:
            row.fail('no object "%s" in the level' % row.get('object'))
        if not row.get('field'):
            row.fail('no field')
        change_components(row, target, parse_changes(row, row.get('field') + ' = ' + row.get('value')))
    return scene_name, {'name': scene_name, 'objects': objects}


def main(argv):
    check = '--check' in argv
    maps = [a for a in argv if a != '--check']
    if not maps:
        folder = os.path.join(CONTENT, 'maps')
        maps = sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith('.md'))
    outputs = []
    try:
        for m in maps:
            outputs.append(build_scene(m))
    except MapError as e:
        print('map_level: %s' % e, file=sys.stderr)
        return 1
    stale = []
    for name, scene in outputs:
        path = os.path.join(CONTENT, 'scenes', name + '.json')
        text = json.dumps(scene, indent=1, ensure_ascii=False) + '\n'
        if check:
            if not os.path.exists(path) or open(path, encoding='utf-8').read() != text:
                stale.append(os.path.relpath(path, ROOT))
        else:
            open(path, 'w', encoding='utf-8').write(text)
    if stale:
        print('map_level: not what its map writes (run python3 scripts/map_level.py): ' + ', '.join(stale),
              file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
