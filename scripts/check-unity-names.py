#!/usr/bin/env python3
# Unity builds compile several sources of a library as one, and the sources of
# a batch share their anonymous namespaces. Lists the names that more than one
# source of the same library defines directly in an anonymous namespace:
# constants, functions, classes, enumerations and their plain enumerators,
# type aliases. Such a name goes into the source's namespace FILE_LOCAL
# (whose contents this check skips) instead. Exit status 1 when any.
import re,os,collections,sys
root_dir=sys.argv[1] if len(sys.argv)>1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
def target(path):
    rel=os.path.relpath(path,root_dir)
    parts=rel.split('/')
    if parts[0] in ('src','tests'): return parts[0]+'/'+parts[1]+('/ui' if '/ui/' in rel else '/gui' if '/gui/' in rel else '')
    # bench/: the generator is one library; every other source belongs to
    # its own benchmark program (with the shared firm set-up).
    if parts[0]=='bench' and parts[1]!='generator': return 'bench/'+parts[1]
    return parts[0]
libs=collections.defaultdict(lambda: collections.defaultdict(set))
pat_const=re.compile(r'^(?:inline\s+)?(?:static\s+)?(?:constexpr|const)\s+[\w:<>]+(?:\s*\*)?\s+(\w+)\s*(?:\[|=|\{|;)', re.M)
pat_enum=re.compile(r'^enum\s+(class\s+)?(\w+)[^{;]*\{([^}]*)\}', re.M)
# A parameter's default may be an empty brace pair: "const db::Params& params = {}".
pat_func=re.compile(r'^(?:static\s+|inline\s+)?[\w:<>,\*&]+(?:\s+[\w:<>,\*&]+)*?\s+\*?&?(\w+)\s*\([^;{]*(?:=\s*\{\}[^;{]*)*\)\s*(?:const\s*)?\{', re.M)
pat_struct=re.compile(r'^(?:struct|class)\s+(\w+)\s*(?:final\s*)?[:{]', re.M)
pat_alias=re.compile(r'^using\s+(\w+)\s*=', re.M)
def anonymous_chunks(s):
    chunks=[]
    for m in re.finditer(r'namespace\s*\{', s):
        depth=0; i=m.end()-1
        for j in range(i,len(s)):
            if s[j]=='{': depth+=1
            elif s[j]=='}':
                depth-=1
                if depth==0: chunks.append(s[i+1:j]); break
    return chunks
def top(chunk):
    # Only what stands at the top of the namespace: bodies of classes,
    # functions, enumerations and nested namespaces (FILE_LOCAL) are dropped,
    # but an enumeration keeps its list of enumerators.
    out=[]; depth=0; keep=False
    for k,ch in enumerate(chunk):
        if ch=='{':
            if depth==0:
                out.append('{')
                keep=bool(re.search(r'(?m)^enum\s[^;{]*$', chunk[chunk.rfind('\n',0,k)+1:k]))
            depth+=1
        elif ch=='}':
            depth-=1
            if depth==0: out.append('}'); keep=False
        elif depth==0 or (keep and depth==1): out.append(ch)
    return ''.join(out)
for base in ['src','tests','bench']:
    for r,_,files in os.walk(os.path.join(root_dir,base)):
        for f in files:
            if not f.endswith('.cpp'): continue
            p=os.path.join(r,f); s=open(p,errors='replace').read()
            text='\n'.join(top(c) for c in anonymous_chunks(s))
            names=libs[target(p)]
            for pat in (pat_const,pat_struct,pat_alias):
                for m in pat.finditer(text): names[m.group(1)].add(f)
            for m in pat_enum.finditer(text):
                names[m.group(2)].add(f)
                if not m.group(1):
                    for e in m.group(3).split(','):
                        e=e.split('=')[0].strip()
                        if e: names[e].add(f)
            for m in pat_func.finditer(text):
                name=m.group(1)
                if name in ('if','for','while','switch','return'): continue
                names[name].add(f)
found=False
for lib,names in sorted(libs.items()):
    for n,fs in sorted(names.items()):
        if len(fs)>1: print(lib,n,sorted(fs)); found=True
sys.exit(1 if found else 0)
