#!/usr/bin/env python3
# Writes content/scenes/Scene_1.json, the second level, from the first: the services, the screen canvas,
# the level-carry table and the camp's buildings and train (templates with the first level's ids, so
# that the end of the first level carries their levels) are taken from Scene_0; the ground, the decor,
# the sources, the fenced yards and the price multiplier are the second level's own. Run it again after
# a change of the first level's services, canvas or camp: `python3 scripts/second_level.py`.
# `--check` writes nothing and fails when the files differ from what it would write (CI runs it).
import os, sys
os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import json, copy
check = '--check' in sys.argv[1:]
stale = []
def write(path, text):
    if check:
        if not os.path.exists(path) or open(path, encoding='utf-8').read() != text:
            stale.append(path)
        return
    open(path, 'w', encoding='utf-8').write(text)
s0=json.load(open('content/scenes/Scene_0.json'))
def obj(name): return copy.deepcopy([o for o in s0['objects'] if o.get('name')==name][0])
def tpl(t,name,pos,comp=None,i=None,rot=None,more=None):
    e={'template':t,'name':name,'position':pos}
    if rot: e['rotation']=rot
    ov={}
    if comp: ov[comp]={'id':i}
    if more: ov.update(more)
    if ov: e['overrides']=ov
    return e
def shapes(*l): return {'type':'ShapeRenderer','shapes':list(l)}
def plane(color,off,size,rot=None):
    s={'kind':'Plane','color':color,'offset':off,'size':size}
    if rot: s['rotation']=rot
    return s
def box(color,off,size,rot=None):
    s={'kind':'Box','color':color,'offset':off,'size':size}
    if rot: s['rotation']=rot
    return s

terrain={'name':'Terrain','components':[
  {'type':'BoxCollider','center':[0,-0.05,0],'size':[90,0.1,90]},
  dict(shapes(
    plane('#a8915c',[0,0,0],[90,1,90]),
    # the yard the camp stands in: cracked concrete
    plane('#8f8a7c',[0,0.01,1],[26,1,22]),
    plane('#7d786b',[-5,0.02,-3],[7,1,5],[0,12,0]),
    # an old road east to west, and the track bed to the north
    plane('#5b5850',[0,0.02,-17],[90,1,5]),
    plane('#6e6455',[0,0.02,21.5],[34,1,5]),
    plane('#b39c66',[-20,0.005,-30],[16,1,12],[0,-15,0]),
    plane('#9c8450',[18,0.005,12],[10,1,8],[0,30,0])),
    castShadows=False)]}
decor={'name':'Decor','children':[]}
def rock(p): return {'name':'Rock','position':p,'components':[shapes(
    {'kind':'Sphere','color':'#9a8f7c','offset':[0,0.25,0],'size':[1.3,0.6,1.0]},
    {'kind':'Sphere','color':'#877d6a','offset':[0.5,0.18,0.3],'size':[0.6,0.4,0.5]})]}
def wall(p,rot,l): return {'name':'Ruined Wall','position':p,'rotation':[0,rot,0],'components':[dict(shapes(
    box('#9b7b62',[0,0.6,0],[l,1.2,0.35]), box('#8a6b52',[l*0.3,1.35,0],[l*0.35,0.5,0.35])),castShadows=False)]}
def pole(p): return {'name':'Power Pole','position':p,'components':[shapes(
    {'kind':'Cylinder','color':'#5c4a36','offset':[0,2,0],'size':[0.25,4,0.25]},
    box('#5c4a36',[0,3.7,0],[1.6,0.12,0.12]))]}
def shrub(p): return {'name':'Dry Shrub','position':p,'components':[shapes(
    {'kind':'Sphere','color':'#8a7a3a','offset':[0,0.35,0],'size':[1.2,0.7,1.1]},
    {'kind':'Sphere','color':'#9b8a44','offset':[0.4,0.3,-0.3],'size':[0.7,0.5,0.6]})]}
decor['children']+= [rock(p) for p in ([-5,0,-9],[8,0,-6],[-9,0,3],[10,0,9])]
decor['children']+= [wall([-11,0,-7],20,5),wall([11.5,0,3],-70,4),wall([-3,0,12.5],5,6)]
decor['children']+= [pole(p) for p in ([-20,0,-14],[-5,0,-14],[10,0,-14],[25,0,-14])]
decor['children']+= [shrub(p) for p in ([-12,0,9],[13,0,-9],[-7,0,-12],[6,0,13])]
camp=obj('Decor')
decor['children'].append(next(c for c in camp['children'] if c['name']=='Campfire'))
decor['children'][-1]['position']=[2.5,0,-4]

craft={'name':'Craft','children':[
  {'name':'Storages','children':[
    tpl('camp/MaterialYard','BuildingMaterialStorage',[-7,0,-1]),
    tpl('camp/FoodStore','FoodStorage',[7,0,-1]),
    tpl('camp/FuelDepot','FuelStorage',[-4.5,0,6.5]),
  ]},
  tpl('camp/Workbench','Workbench',[2,0,7],rot=[0,-10,0]),
  tpl('camp/Backpack','Backpack',[5.5,0,5.5]),
  *[dict(copy.deepcopy(c), position=[-1.5,0,8]) for c in obj('Craft')['children'] if c.get('name')=='Canister'],
]}
# The other camp buildings and the train, as the first level has them (same templates, so the same ids),
# moved to where this yard has room.
moved = {'Bedroom': ([-21,0,-4],[0,90,0]), 'SurvivorSkills': ([-21,0,-10],[0,90,0]),
         'MedicalCenter': ([-21,0,2],[0,90,0]), 'Farm': ([-18,0,-26],None),
         'Checkpoint': ([12,0,-32],None),
         # the garage stays by the vehicles' spots, which the level keeps from the first
         'Garage': ([-27,0,-30.5],None)}
s0craft = obj('Craft')
for c in s0craft['children']:
    if c.get('name') in moved:
        e = copy.deepcopy(c); e['position'], rot = moved[c['name']]
        if rot: e['rotation'] = rot
        else: e.pop('rotation', None)
        craft['children'].append(e)
    elif c.get('name') == 'Train':
        # The track runs along the yard's north side, as in the first level but further west.
        t = copy.deepcopy(c)
        for e in t['children']:
            e['position'] = [e['position'][0] - 4, 0, e['position'][2] - 1.5]
            # A longer journey: the loads ask for more.
            fill = {'train/TrainTrailerFuel': 'TrainFillFuelLong', 'train/TrainTrailerHouse': 'TrainFillFoodLong'}.get(e['template'])
            if fill:
                load = 'FuelLoad' if 'Fuel' in fill else 'FoodLoad'
                e.setdefault('overrides', {})[load + ':TrainFillCraftItem'] = {'SOData': fill}
        craft['children'].append(t)
sp='SimpleResourceProducer'; sc='SmallLootContainer'
world={'name':'World','children':[
  tpl('world/ScrapHeap','Scrap Heap',[14,0,7],sp,'yard-scrap-heap'),
  tpl('world/ScrapHeap','Scrap Heap 2',[17,0,-3],sp,'yard-scrap-heap-2'),
  tpl('world/ScrapHeap','Scrap Heap 3',[-17,0,-22],sp,'yard-scrap-heap-3'),
  tpl('world/BerryBush','Berry Bush',[-13,0,-4],sp,'yard-berry-bush'),
  tpl('world/BerryBush','Berry Bush 2',[-16,0,5],sp,'yard-berry-bush-2'),
  tpl('world/BerryBush','Berry Bush 3',[-9,0,16],sp,'yard-berry-bush-3'),
  tpl('world/FuelDrums','Fuel Drums',[10,0,-12],sp,'yard-fuel-drums'),
  tpl('world/FuelDrums','Fuel Drums 2',[-14,0,12],sp,'yard-fuel-drums-2'),
  tpl('world/ScrapCars','Scrap Cars',[18,0,13],sp,'yard-scrap-cars',[0,-30,0]),
  tpl('world/ScrapCars','Scrap Cars 2',[-6,0,-22],sp,'yard-scrap-cars-2',[0,70,0]),
  tpl('world/DeadTree','Dead Tree',[12,0,16],'TreeLootContainer','yard-dead-tree'),
  tpl('world/WreckedCar','Wrecked Car',[-15,0,-12],sc,'yard-wrecked-car',[0,-50,0]),
  tpl('world/WreckedCar','Wrecked Car 2',[20,0,-20],sc,'yard-wrecked-car-2',[0,95,0]),
]}
# The rest of the world as the first level has it (the checkpoint is a craft item, moved above): the
# zombies' van, the oil pump, the pallet, the one-time sources and the player character.
rest = {'world/ZombieCamp': [-36,0,30], 'world/OilPump': [-38,0,16], 'world/Pallet': [-31,0,11],
        'world/BrickPile': [-42,0,10], 'world/SupplyCache': [-30,0,22], 'world/PlayerCharacter': [0,0,-8],
        'containers/DuffelBag': [-28,0,4], 'containers/LeakyTank': [-38,0,-6], 'containers/VegetablePatch': [-31,0,-14]}
for c in obj('World')['children']:
    if c.get('template') in rest:
        e = copy.deepcopy(c); e['position'] = rest[c['template']]; world['children'].append(e)
import os
blocks = os.path.exists('content/templates/blocks/FenceLine.json')
gate = [tpl('blocks/Gate','Yard Gate',[26,0,12],'GatePathBlock','depot-gate',more={'GatePathBlock':{'id':'depot-gate','SOData':'DepotGate'}})] if blocks else []
rubble = [tpl('blocks/Rubble','Yard Rubble',[26,0,-12],'HidePathBlock','depot-rubble',more={'HidePathBlock':{'id':'depot-rubble','SOData':'DepotRubble'}})] if blocks else []
if blocks: world['children'].append(tpl('blocks/FenceLine','East Fence',[26,0,0]))
world['children'] += [
  {'name':'North Yard','components':[{'type':'SectorLootContainersHelper','openSectorPathBlock':'World/North Yard/Yard Gate'}],'children':[
     *gate,
     tpl('parts/WheelStack','Wheel Stack',[35,0,14],sc,'yard-wheel-stack',[0,20,0]),
     tpl('parts/BusWreck','Bus Wreck',[38,0,24],sc,'yard-bus-wreck',[0,80,0]),
  ]},
  {'name':'South Yard','components':[{'type':'SectorLootContainersHelper','openSectorPathBlock':'World/South Yard/Yard Rubble'}],'children':[
     *rubble,
     tpl('parts/WheelStack','Wheel Stack 2',[36,0,-10],sc,'yard-wheel-stack-2',[0,-40,0]),
     tpl('parts/TankerWreck','Tanker Wreck',[39,0,-24],sc,'yard-tanker-wreck',[0,-10,0]),
  ]},
]
for y in world['children'][-2:]:
    if not blocks: y['components'][0].pop('openSectorPathBlock')
# The tools and what they open, as in the first level: the shed, the store room, the rack and the
# generator and water station in the camp; behind the gate and the rubble the containers that need them;
# the quarry, closed by a boulder that only dynamite moves, inside the south yard.
craft['children'][0]['children'] += [tpl('tools/ToolShed','ToolShed',[-9.5,0,7]), tpl('tools/StoreRoom','StoreRoom',[11,0,3])]
craft['children'] += [tpl('tools/ToolRack','ToolRack',[-1,0,13]), tpl('utilities/Generator','Generator',[-10,0,-17]),
                      tpl('utilities/WaterStation','WaterStation',[-12,0,-28])]
north, south = world['children'][-2:]
north['children'] += [tpl('containers/ToolCrate','Tool Crate',[31,0,8],rot=[0,-15,0]),
                      tpl('containers/BoardedKiosk','Boarded Kiosk',[42.5,0,8],rot=[0,-90,0]),
                      tpl('containers/House','House',[30.5,0,25],rot=[0,180,0])]
south['children'] += [tpl('containers/BuriedCache','Buried Cache',[30.5,0,-18]),
                      tpl('containers/RockFall','Rock Fall',[43,0,-28]),
                      tpl('containers/ConcreteBunker','Concrete Bunker',[30.5,0,-27],rot=[0,90,0]),
                      tpl('containers/ExplosivesLocker','Explosives Locker',[43.5,0,-16],rot=[0,-90,0])]
quarry = {'name':'Quarry','components':[{'type':'SectorLootContainersHelper','openSectorPathBlock':'World/Quarry/Boulder'}],
          'children':[tpl('containers/Boulder','Boulder',[39,0,-3]), tpl('containers/CrackedSlab','Cracked Slab',[43,0,-6])]}
if blocks: quarry['components'][0]['anotherPathBlockList'] = ['World/South Yard/Yard Rubble']
world['children'].append(quarry)
objects=[]
for o in s0['objects']:
    n=o.get('name')
    if n=='Terrain': objects.append(terrain)
    elif n=='Decor': objects.append(decor)
    elif n=='Craft': objects.append(craft)
    elif n=='World': objects.append(world)
    elif n=='LevelCarry':
        # What the second level hands on to the third: the first level's table, and the train storage
        # stays built (into the second level the end of the first builds it; later levels need the table).
        c=copy.deepcopy(o)
        c['overrides']['CraftItemsLevelToNewSceneTranslation']['craftItemsLevels'].append(
            {'type':'trainTrailerStorage','level':1})
        objects.append(c)
    elif n=='Main':
        m=copy.deepcopy(o); m['components'][0]['priceMultiplier']=1.5; objects.append(m)
    elif n=='Collectors':
        c=copy.deepcopy(o)
        for i,s in enumerate(c['children']): s['position']=[-1.5+1.5*i,0,-6]
        objects.append(c)
    else: objects.append(copy.deepcopy(o))
# A longer journey: the loads ask for more.
for fill, count in [('TrainFillFuel', 400), ('TrainFillFood', 440)]:
    src = 'content/assets/%s.json' % fill
    if os.path.exists(src):
        d = json.load(open(src))
        d['itemsList'][0]['collectablesItemCount']['count'] = count
        write('content/assets/%sLong.json' % fill, json.dumps(d, indent=2) + '\n')
out={'name':'Scene_1','objects':objects}
write('content/scenes/Scene_1.json', json.dumps(out,indent=1,ensure_ascii=False)+'\n')
if stale:
    print('second_level: not what scripts/second_level.py writes (run it again): ' + ', '.join(stale), file=sys.stderr)
    sys.exit(1)
